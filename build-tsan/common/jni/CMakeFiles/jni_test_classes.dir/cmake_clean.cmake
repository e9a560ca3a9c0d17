file(REMOVE_RECURSE
  "../../java/jni_test_classes.jar"
  "CMakeFiles/jni_test_classes"
  "CMakeFiles/jni_test_classes.dir/java_class_filelist"
  "CMakeFiles/jni_test_classes.dir/java_compiled_jni_test_classes"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/jni_test_classes.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
