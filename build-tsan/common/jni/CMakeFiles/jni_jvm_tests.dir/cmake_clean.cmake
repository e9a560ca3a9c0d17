file(REMOVE_RECURSE
  "../../bin/jni_jvm_tests"
  "../../bin/jni_jvm_tests.pdb"
  "CMakeFiles/jni_jvm_tests.dir/jni_jvm_tests_jvm_paths.cc.o"
  "CMakeFiles/jni_jvm_tests.dir/jni_jvm_tests_jvm_paths.cc.o.d"
  "CMakeFiles/jni_jvm_tests.dir/tests/jni_jvm_test.cc.o"
  "CMakeFiles/jni_jvm_tests.dir/tests/jni_jvm_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/jni_jvm_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
