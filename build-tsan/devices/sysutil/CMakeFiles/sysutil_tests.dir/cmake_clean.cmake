file(REMOVE_RECURSE
  "../../bin/sysutil_tests"
  "../../bin/sysutil_tests.pdb"
  "CMakeFiles/sysutil_tests.dir/sysutil_tests_jvm_paths.cc.o"
  "CMakeFiles/sysutil_tests.dir/sysutil_tests_jvm_paths.cc.o.d"
  "CMakeFiles/sysutil_tests.dir/tests/sysutil_test.cc.o"
  "CMakeFiles/sysutil_tests.dir/tests/sysutil_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/sysutil_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
