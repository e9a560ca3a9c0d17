file(REMOVE_RECURSE
  "../../lib/libnetfront.pdb"
  "../../lib/libnetfront.so"
  "CMakeFiles/netfront.dir/netfront_anchor.cc.o"
  "CMakeFiles/netfront.dir/netfront_anchor.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/netfront.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
