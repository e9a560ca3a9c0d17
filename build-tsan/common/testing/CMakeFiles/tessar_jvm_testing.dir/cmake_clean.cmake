file(REMOVE_RECURSE
  "../../archive/libtessar_jvm_testing.a"
  "../../archive/libtessar_jvm_testing.pdb"
  "CMakeFiles/tessar_jvm_testing.dir/jvm_test.cc.o"
  "CMakeFiles/tessar_jvm_testing.dir/jvm_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessar_jvm_testing.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
