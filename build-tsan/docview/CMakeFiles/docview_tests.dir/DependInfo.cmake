
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/docview/tests/cancellation_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/cancellation_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/cancellation_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/exports_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/exports_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/exports_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/file_stream_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/file_stream_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/file_stream_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/image_cache_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/image_cache_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/image_cache_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/kit_hosts_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/kit_hosts_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/kit_hosts_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/margin_measure_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/margin_measure_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/margin_measure_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/navigation_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/navigation_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/navigation_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/open_document_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/open_document_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/open_document_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/open_fixtures_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/open_fixtures_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/open_fixtures_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/page_margin_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/page_margin_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/page_margin_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/page_setup_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/page_setup_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/page_setup_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/pagora_surface_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/pagora_surface_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/pagora_surface_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/renderer_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/renderer_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/renderer_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/screen_image_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/screen_image_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/screen_image_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/search_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/search_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/search_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/stream_receiver_test.cc" "docview/CMakeFiles/docview_tests.dir/tests/stream_receiver_test.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/stream_receiver_test.cc.o.d"
  "/work/wt/issue-6/docview/tests/support/cancel_flags_for_tests.cc" "docview/CMakeFiles/docview_tests.dir/tests/support/cancel_flags_for_tests.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/support/cancel_flags_for_tests.cc.o.d"
  "/work/wt/issue-6/docview/tests/support/sized_pdf.cc" "docview/CMakeFiles/docview_tests.dir/tests/support/sized_pdf.cc.o" "gcc" "docview/CMakeFiles/docview_tests.dir/tests/support/sized_pdf.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/docview/CMakeFiles/docview.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/dockit/CMakeFiles/dockit.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/log/CMakeFiles/tessar_log.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_syslog_capture.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/testing/CMakeFiles/tessar_temp_dir.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
