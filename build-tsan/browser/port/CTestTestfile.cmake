# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/browser/port
# Build directory: /work/wt/issue-6/build-tsan/browser/port
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[netfront_port_tests]=] "/work/wt/issue-6/build-tsan/bin/netfront_port_tests")
set_tests_properties([=[netfront_port_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/browser/port/CMakeLists.txt;14;tessar_add_gtest;/work/wt/issue-6/browser/port/CMakeLists.txt;0;")
