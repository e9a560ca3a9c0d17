file(REMOVE_RECURSE
  "../../archive/libtags_test_support.a"
  "../../archive/libtags_test_support.pdb"
  "CMakeFiles/tags_test_support.dir/tests/support/audio_files.cc.o"
  "CMakeFiles/tags_test_support.dir/tests/support/audio_files.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tags_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
