# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/audio/tags
# Build directory: /work/wt/issue-6/build-tsan/audio/tags
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[taglib_tests]=] "/work/wt/issue-6/build-tsan/bin/taglib_tests")
set_tests_properties([=[taglib_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/cmake/TessarTesting.cmake;58;tessar_add_gtest;/work/wt/issue-6/audio/tags/CMakeLists.txt;13;tessar_add_jvm_gtest;/work/wt/issue-6/audio/tags/CMakeLists.txt;0;")
add_test([=[taglib_java_launcher]=] "/usr/bin/cmake" "-DJAVA=/usr/lib/jvm/java-17-openjdk-amd64/bin/java" "-DCLASSPATH=/work/wt/issue-6/build-tsan/java/tessar_classes.jar:/work/wt/issue-6/build-tsan/java/taglib_test_classes.jar" "-DLIBRARY_PATH=/work/wt/issue-6/build-tsan/lib" "-DMAIN=TaglibSmoke" "-DARGS=" "-DPRELOAD=" "-P" "/work/wt/issue-6/cmake/RunJavaChecked.cmake")
set_tests_properties([=[taglib_java_launcher]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;80;add_test;/work/wt/issue-6/audio/tags/CMakeLists.txt;19;tessar_add_java_launcher_test;/work/wt/issue-6/audio/tags/CMakeLists.txt;0;")
