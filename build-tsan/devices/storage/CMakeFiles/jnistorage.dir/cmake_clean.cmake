file(REMOVE_RECURSE
  "../../lib/libjnistorage.pdb"
  "../../lib/libjnistorage.so"
  "CMakeFiles/jnistorage.dir/storage_natives.cc.o"
  "CMakeFiles/jnistorage.dir/storage_natives.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/jnistorage.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
