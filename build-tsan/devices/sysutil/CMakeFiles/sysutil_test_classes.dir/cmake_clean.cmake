file(REMOVE_RECURSE
  "../../java/sysutil_test_classes.jar"
  "CMakeFiles/sysutil_test_classes"
  "CMakeFiles/sysutil_test_classes.dir/java_class_filelist"
  "CMakeFiles/sysutil_test_classes.dir/java_compiled_sysutil_test_classes"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/sysutil_test_classes.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
