
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/bench/docview/bench_documents.cc" "bench/docview/CMakeFiles/docview_screen_bench.dir/bench_documents.cc.o" "gcc" "bench/docview/CMakeFiles/docview_screen_bench.dir/bench_documents.cc.o.d"
  "/work/wt/issue-6/bench/docview/screen_render_bench.cc" "bench/docview/CMakeFiles/docview_screen_bench.dir/screen_render_bench.cc.o" "gcc" "bench/docview/CMakeFiles/docview_screen_bench.dir/screen_render_bench.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/docview/CMakeFiles/docview.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/dockit/CMakeFiles/dockit.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
