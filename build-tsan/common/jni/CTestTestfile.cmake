# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/common/jni
# Build directory: /work/wt/issue-6/build-tsan/common/jni
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[jni_utf_tests]=] "/work/wt/issue-6/build-tsan/bin/jni_utf_tests")
set_tests_properties([=[jni_utf_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/common/jni/CMakeLists.txt;4;tessar_add_gtest;/work/wt/issue-6/common/jni/CMakeLists.txt;0;")
add_test([=[jni_jvm_tests]=] "/work/wt/issue-6/build-tsan/bin/jni_jvm_tests")
set_tests_properties([=[jni_jvm_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/cmake/TessarTesting.cmake;58;tessar_add_gtest;/work/wt/issue-6/common/jni/CMakeLists.txt;8;tessar_add_jvm_gtest;/work/wt/issue-6/common/jni/CMakeLists.txt;0;")
