
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/docview/tests/support/sized_pdf.cc" "bench/docview_pages/CMakeFiles/docview_pages_bench.dir/__/__/docview/tests/support/sized_pdf.cc.o" "gcc" "bench/docview_pages/CMakeFiles/docview_pages_bench.dir/__/__/docview/tests/support/sized_pdf.cc.o.d"
  "/work/wt/issue-6/bench/docview_pages/page_margin_bench.cc" "bench/docview_pages/CMakeFiles/docview_pages_bench.dir/page_margin_bench.cc.o" "gcc" "bench/docview_pages/CMakeFiles/docview_pages_bench.dir/page_margin_bench.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/docview/CMakeFiles/docview.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/dockit/CMakeFiles/dockit.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
