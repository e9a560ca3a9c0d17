
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/devices/sysutil/clock_natives.cc" "devices/sysutil/CMakeFiles/jnisysutil.dir/clock_natives.cc.o" "gcc" "devices/sysutil/CMakeFiles/jnisysutil.dir/clock_natives.cc.o.d"
  "/work/wt/issue-6/devices/sysutil/hidden_natives.cc" "devices/sysutil/CMakeFiles/jnisysutil.dir/hidden_natives.cc.o" "gcc" "devices/sysutil/CMakeFiles/jnisysutil.dir/hidden_natives.cc.o.d"
  "/work/wt/issue-6/devices/sysutil/syslog_natives.cc" "devices/sysutil/CMakeFiles/jnisysutil.dir/syslog_natives.cc.o" "gcc" "devices/sysutil/CMakeFiles/jnisysutil.dir/syslog_natives.cc.o.d"
  "/work/wt/issue-6/devices/sysutil/system_seams.cc" "devices/sysutil/CMakeFiles/jnisysutil.dir/system_seams.cc.o" "gcc" "devices/sysutil/CMakeFiles/jnisysutil.dir/system_seams.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/common/jni/CMakeFiles/tessar_jni.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
