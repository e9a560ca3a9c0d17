file(REMOVE_RECURSE
  "CMakeFiles/tessar_classes"
  "CMakeFiles/tessar_classes.dir/java_class_filelist"
  "CMakeFiles/tessar_classes.dir/java_compiled_tessar_classes"
  "tessar_classes.jar"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/tessar_classes.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
