
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/bench/tags/tags_bench.cc" "bench/tags/CMakeFiles/tags_bench.dir/tags_bench.cc.o" "gcc" "bench/tags/CMakeFiles/tags_bench.dir/tags_bench.cc.o.d"
  "/work/wt/issue-6/build-tsan/bench/tags/tags_bench_paths.cc" "bench/tags/CMakeFiles/tags_bench.dir/tags_bench_paths.cc.o" "gcc" "bench/tags/CMakeFiles/tags_bench.dir/tags_bench_paths.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/audio/tags/CMakeFiles/tags_test_support.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_temp_dir.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
