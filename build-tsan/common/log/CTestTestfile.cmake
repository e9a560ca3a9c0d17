# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/common/log
# Build directory: /work/wt/issue-6/build-tsan/common/log
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[log_tests]=] "/work/wt/issue-6/build-tsan/bin/log_tests")
set_tests_properties([=[log_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/common/log/CMakeLists.txt;4;tessar_add_gtest;/work/wt/issue-6/common/log/CMakeLists.txt;0;")
