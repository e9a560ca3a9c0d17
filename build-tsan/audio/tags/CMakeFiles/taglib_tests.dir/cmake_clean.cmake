file(REMOVE_RECURSE
  "../../bin/taglib_tests"
  "../../bin/taglib_tests.pdb"
  "CMakeFiles/taglib_tests.dir/taglib_tests_jvm_paths.cc.o"
  "CMakeFiles/taglib_tests.dir/taglib_tests_jvm_paths.cc.o.d"
  "CMakeFiles/taglib_tests.dir/tests/taglib_test.cc.o"
  "CMakeFiles/taglib_tests.dir/tests/taglib_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/taglib_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
