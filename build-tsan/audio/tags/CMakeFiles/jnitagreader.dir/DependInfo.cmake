
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/audio/tags/content_information_native.cc" "audio/tags/CMakeFiles/jnitagreader.dir/content_information_native.cc.o" "gcc" "audio/tags/CMakeFiles/jnitagreader.dir/content_information_native.cc.o.d"
  "/work/wt/issue-6/audio/tags/id3v2_natives.cc" "audio/tags/CMakeFiles/jnitagreader.dir/id3v2_natives.cc.o" "gcc" "audio/tags/CMakeFiles/jnitagreader.dir/id3v2_natives.cc.o.d"
  "/work/wt/issue-6/audio/tags/java_values.cc" "audio/tags/CMakeFiles/jnitagreader.dir/java_values.cc.o" "gcc" "audio/tags/CMakeFiles/jnitagreader.dir/java_values.cc.o.d"
  "/work/wt/issue-6/audio/tags/taglib_exception.cc" "audio/tags/CMakeFiles/jnitagreader.dir/taglib_exception.cc.o" "gcc" "audio/tags/CMakeFiles/jnitagreader.dir/taglib_exception.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/common/jni/CMakeFiles/tessar_jni.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
