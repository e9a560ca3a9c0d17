
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/browser/port/clock_peers.cc" "browser/port/CMakeFiles/netfront_port.dir/clock_peers.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/clock_peers.cc.o.d"
  "/work/wt/issue-6/browser/port/dns_peers.cc" "browser/port/CMakeFiles/netfront_port.dir/dns_peers.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/dns_peers.cc.o.d"
  "/work/wt/issue-6/browser/port/file_peers.cc" "browser/port/CMakeFiles/netfront_port.dir/file_peers.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/file_peers.cc.o.d"
  "/work/wt/issue-6/browser/port/netfront_config.cc" "browser/port/CMakeFiles/netfront_port.dir/netfront_config.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/netfront_config.cc.o.d"
  "/work/wt/issue-6/browser/port/port_seams.cc" "browser/port/CMakeFiles/netfront_port.dir/port_seams.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/port_seams.cc.o.d"
  "/work/wt/issue-6/browser/port/socket_peers.cc" "browser/port/CMakeFiles/netfront_port.dir/socket_peers.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/socket_peers.cc.o.d"
  "/work/wt/issue-6/browser/port/stub_peers.cc" "browser/port/CMakeFiles/netfront_port.dir/stub_peers.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/stub_peers.cc.o.d"
  "/work/wt/issue-6/browser/port/viewport_state.cc" "browser/port/CMakeFiles/netfront_port.dir/viewport_state.cc.o" "gcc" "browser/port/CMakeFiles/netfront_port.dir/viewport_state.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/common/log/CMakeFiles/tessar_log.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
