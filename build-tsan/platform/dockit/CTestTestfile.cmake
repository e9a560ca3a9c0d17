# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/platform/dockit
# Build directory: /work/wt/issue-6/build-tsan/platform/dockit
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[dockit_tests]=] "/work/wt/issue-6/build-tsan/bin/dockit_tests")
set_tests_properties([=[dockit_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/platform/dockit/CMakeLists.txt;14;tessar_add_gtest;/work/wt/issue-6/platform/dockit/CMakeLists.txt;0;")
