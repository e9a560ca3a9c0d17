file(REMOVE_RECURSE
  "../../archive/libtessar_jni.a"
  "../../archive/libtessar_jni.pdb"
  "CMakeFiles/tessar_jni.dir/exceptions.cc.o"
  "CMakeFiles/tessar_jni.dir/exceptions.cc.o.d"
  "CMakeFiles/tessar_jni.dir/java_string.cc.o"
  "CMakeFiles/tessar_jni.dir/java_string.cc.o.d"
  "CMakeFiles/tessar_jni.dir/utf.cc.o"
  "CMakeFiles/tessar_jni.dir/utf.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tessar_jni.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
