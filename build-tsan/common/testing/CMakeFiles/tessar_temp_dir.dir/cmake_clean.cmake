file(REMOVE_RECURSE
  "../../archive/libtessar_temp_dir.a"
  "../../archive/libtessar_temp_dir.pdb"
  "CMakeFiles/tessar_temp_dir.dir/temp_dir.cc.o"
  "CMakeFiles/tessar_temp_dir.dir/temp_dir.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessar_temp_dir.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
