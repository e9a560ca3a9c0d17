file(REMOVE_RECURSE
  "../../bin/dockit_tests"
  "../../bin/dockit_tests.pdb"
  "CMakeFiles/dockit_tests.dir/tests/kit_document_test.cc.o"
  "CMakeFiles/dockit_tests.dir/tests/kit_document_test.cc.o.d"
  "CMakeFiles/dockit_tests.dir/tests/kit_render_test.cc.o"
  "CMakeFiles/dockit_tests.dir/tests/kit_render_test.cc.o.d"
  "CMakeFiles/dockit_tests.dir/tests/kit_search_test.cc.o"
  "CMakeFiles/dockit_tests.dir/tests/kit_search_test.cc.o.d"
  "CMakeFiles/dockit_tests.dir/tests/page_labels_test.cc.o"
  "CMakeFiles/dockit_tests.dir/tests/page_labels_test.cc.o.d"
  "CMakeFiles/dockit_tests.dir/tests/support/cancel_flags_for_tests.cc.o"
  "CMakeFiles/dockit_tests.dir/tests/support/cancel_flags_for_tests.cc.o.d"
  "CMakeFiles/dockit_tests.dir/tests/support/kit_hosts_for_tests.cc.o"
  "CMakeFiles/dockit_tests.dir/tests/support/kit_hosts_for_tests.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/dockit_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
