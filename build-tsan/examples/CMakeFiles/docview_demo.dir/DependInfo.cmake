
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/examples/docview_demo.cc" "examples/CMakeFiles/docview_demo.dir/docview_demo.cc.o" "gcc" "examples/CMakeFiles/docview_demo.dir/docview_demo.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/docview/CMakeFiles/docview.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/dockit/CMakeFiles/dockit.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
