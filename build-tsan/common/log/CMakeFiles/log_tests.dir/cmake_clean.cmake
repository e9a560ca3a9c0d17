file(REMOVE_RECURSE
  "../../bin/log_tests"
  "../../bin/log_tests.pdb"
  "CMakeFiles/log_tests.dir/tests/log_test.cc.o"
  "CMakeFiles/log_tests.dir/tests/log_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/log_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
