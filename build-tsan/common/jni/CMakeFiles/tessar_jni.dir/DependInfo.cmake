
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/common/jni/exceptions.cc" "common/jni/CMakeFiles/tessar_jni.dir/exceptions.cc.o" "gcc" "common/jni/CMakeFiles/tessar_jni.dir/exceptions.cc.o.d"
  "/work/wt/issue-6/common/jni/java_string.cc" "common/jni/CMakeFiles/tessar_jni.dir/java_string.cc.o" "gcc" "common/jni/CMakeFiles/tessar_jni.dir/java_string.cc.o.d"
  "/work/wt/issue-6/common/jni/utf.cc" "common/jni/CMakeFiles/tessar_jni.dir/utf.cc.o" "gcc" "common/jni/CMakeFiles/tessar_jni.dir/utf.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
