
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/bench/port_peers/port_peers_bench.cc" "bench/port_peers/CMakeFiles/port_peers_bench.dir/port_peers_bench.cc.o" "gcc" "bench/port_peers/CMakeFiles/port_peers_bench.dir/port_peers_bench.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/browser/port/CMakeFiles/netfront_port.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/log/CMakeFiles/tessar_log.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
