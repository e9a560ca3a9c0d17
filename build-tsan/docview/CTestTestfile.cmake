# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/docview
# Build directory: /work/wt/issue-6/build-tsan/docview
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[docview_tests]=] "/work/wt/issue-6/build-tsan/bin/docview_tests")
set_tests_properties([=[docview_tests]=] PROPERTIES  ENVIRONMENT "DOCVIEW_FIXTURES=/work/wt/issue-6/docview/tests/fixtures" SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/docview/CMakeLists.txt;10;tessar_add_gtest;/work/wt/issue-6/docview/CMakeLists.txt;0;")
