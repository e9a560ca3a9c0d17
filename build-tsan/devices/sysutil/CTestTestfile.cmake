# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/devices/sysutil
# Build directory: /work/wt/issue-6/build-tsan/devices/sysutil
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
add_test([=[sysutil_tests]=] "/work/wt/issue-6/build-tsan/bin/sysutil_tests")
set_tests_properties([=[sysutil_tests]=] PROPERTIES  SKIP_RETURN_CODE "77" _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;26;add_test;/work/wt/issue-6/cmake/TessarTesting.cmake;58;tessar_add_gtest;/work/wt/issue-6/devices/sysutil/CMakeLists.txt;6;tessar_add_jvm_gtest;/work/wt/issue-6/devices/sysutil/CMakeLists.txt;0;")
add_test([=[sysutil_java_launcher]=] "/usr/bin/cmake" "-DJAVA=/usr/lib/jvm/java-17-openjdk-amd64/bin/java" "-DCLASSPATH=/work/wt/issue-6/build-tsan/java/tessar_classes.jar:/work/wt/issue-6/build-tsan/java/sysutil_test_classes.jar" "-DLIBRARY_PATH=/work/wt/issue-6/build-tsan/lib" "-DMAIN=SysutilSmoke" "-DARGS=" "-DPRELOAD=" "-P" "/work/wt/issue-6/cmake/RunJavaChecked.cmake")
set_tests_properties([=[sysutil_java_launcher]=] PROPERTIES  _BACKTRACE_TRIPLES "/work/wt/issue-6/cmake/TessarTesting.cmake;80;add_test;/work/wt/issue-6/devices/sysutil/CMakeLists.txt;9;tessar_add_java_launcher_test;/work/wt/issue-6/devices/sysutil/CMakeLists.txt;0;")
