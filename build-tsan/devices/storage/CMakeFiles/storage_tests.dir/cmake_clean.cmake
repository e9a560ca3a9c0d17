file(REMOVE_RECURSE
  "../../bin/storage_tests"
  "../../bin/storage_tests.pdb"
  "CMakeFiles/storage_tests.dir/storage_tests_jvm_paths.cc.o"
  "CMakeFiles/storage_tests.dir/storage_tests_jvm_paths.cc.o.d"
  "CMakeFiles/storage_tests.dir/tests/storage_test.cc.o"
  "CMakeFiles/storage_tests.dir/tests/storage_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/storage_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
