file(REMOVE_RECURSE
  "../../bin/jni_utf_tests"
  "../../bin/jni_utf_tests.pdb"
  "CMakeFiles/jni_utf_tests.dir/tests/utf_test.cc.o"
  "CMakeFiles/jni_utf_tests.dir/tests/utf_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/jni_utf_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
