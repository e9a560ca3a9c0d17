file(REMOVE_RECURSE
  "../java/examples.jar"
  "CMakeFiles/examples"
  "CMakeFiles/examples.dir/java_class_filelist"
  "CMakeFiles/examples.dir/java_compiled_examples"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/examples.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
