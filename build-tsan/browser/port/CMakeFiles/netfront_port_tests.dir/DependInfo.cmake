
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/browser/port/tests/clock_peers_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/clock_peers_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/clock_peers_test.cc.o.d"
  "/work/wt/issue-6/browser/port/tests/dns_peers_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/dns_peers_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/dns_peers_test.cc.o.d"
  "/work/wt/issue-6/browser/port/tests/file_peers_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/file_peers_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/file_peers_test.cc.o.d"
  "/work/wt/issue-6/browser/port/tests/netfront_config_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/netfront_config_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/netfront_config_test.cc.o.d"
  "/work/wt/issue-6/browser/port/tests/socket_peers_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/socket_peers_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/socket_peers_test.cc.o.d"
  "/work/wt/issue-6/browser/port/tests/stub_peers_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/stub_peers_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/stub_peers_test.cc.o.d"
  "/work/wt/issue-6/browser/port/tests/viewport_state_test.cc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/viewport_state_test.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port_tests.dir/tests/viewport_state_test.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/browser/port/CMakeFiles/netfront_port.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_temp_dir.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_syslog_capture.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/log/CMakeFiles/tessar_log.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
