file(REMOVE_RECURSE
  "../../archive/libtessar_log.a"
  "../../archive/libtessar_log.pdb"
  "CMakeFiles/tessar_log.dir/log.cc.o"
  "CMakeFiles/tessar_log.dir/log.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessar_log.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
