file(REMOVE_RECURSE
  "../../lib/libtessardevice.pdb"
  "../../lib/libtessardevice.so"
  "CMakeFiles/tessardevice.dir/log_mask.cc.o"
  "CMakeFiles/tessardevice.dir/log_mask.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessardevice.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
