
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/platform/dockit/tests/kit_document_test.cc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/kit_document_test.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/kit_document_test.cc.o.d"
  "/work/wt/issue-6/platform/dockit/tests/kit_render_test.cc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/kit_render_test.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/kit_render_test.cc.o.d"
  "/work/wt/issue-6/platform/dockit/tests/kit_search_test.cc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/kit_search_test.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/kit_search_test.cc.o.d"
  "/work/wt/issue-6/platform/dockit/tests/page_labels_test.cc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/page_labels_test.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/page_labels_test.cc.o.d"
  "/work/wt/issue-6/platform/dockit/tests/support/cancel_flags_for_tests.cc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/support/cancel_flags_for_tests.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/support/cancel_flags_for_tests.cc.o.d"
  "/work/wt/issue-6/platform/dockit/tests/support/kit_hosts_for_tests.cc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/support/kit_hosts_for_tests.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit_tests.dir/tests/support/kit_hosts_for_tests.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/platform/dockit/CMakeFiles/dockit.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
