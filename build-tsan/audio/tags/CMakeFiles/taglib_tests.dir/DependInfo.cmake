
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/build-tsan/audio/tags/taglib_tests_jvm_paths.cc" "audio/tags/CMakeFiles/taglib_tests.dir/taglib_tests_jvm_paths.cc.o" "gcc" "audio/tags/CMakeFiles/taglib_tests.dir/taglib_tests_jvm_paths.cc.o.d"
  "/work/wt/issue-6/audio/tags/tests/taglib_test.cc" "audio/tags/CMakeFiles/taglib_tests.dir/tests/taglib_test.cc.o" "gcc" "audio/tags/CMakeFiles/taglib_tests.dir/tests/taglib_test.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/audio/tags/CMakeFiles/tags_test_support.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_temp_dir.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_jvm_testing.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/jni/CMakeFiles/tessar_jni.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
