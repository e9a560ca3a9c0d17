file(REMOVE_RECURSE
  "../../java/taglib_test_classes.jar"
  "CMakeFiles/taglib_test_classes"
  "CMakeFiles/taglib_test_classes.dir/java_class_filelist"
  "CMakeFiles/taglib_test_classes.dir/java_compiled_taglib_test_classes"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/taglib_test_classes.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
