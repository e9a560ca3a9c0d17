file(REMOVE_RECURSE
  "../../java/storage_test_classes.jar"
  "CMakeFiles/storage_test_classes"
  "CMakeFiles/storage_test_classes.dir/java_class_filelist"
  "CMakeFiles/storage_test_classes.dir/java_compiled_storage_test_classes"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/storage_test_classes.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
