file(REMOVE_RECURSE
  "../../lib/libjnitagreader.pdb"
  "../../lib/libjnitagreader.so"
  "CMakeFiles/jnitagreader.dir/content_information_native.cc.o"
  "CMakeFiles/jnitagreader.dir/content_information_native.cc.o.d"
  "CMakeFiles/jnitagreader.dir/id3v2_natives.cc.o"
  "CMakeFiles/jnitagreader.dir/id3v2_natives.cc.o.d"
  "CMakeFiles/jnitagreader.dir/java_values.cc.o"
  "CMakeFiles/jnitagreader.dir/java_values.cc.o.d"
  "CMakeFiles/jnitagreader.dir/taglib_exception.cc.o"
  "CMakeFiles/jnitagreader.dir/taglib_exception.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/jnitagreader.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
