
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/docview/exports_cache.cc" "docview/CMakeFiles/docview.dir/exports_cache.cc.o" "gcc" "docview/CMakeFiles/docview.dir/exports_cache.cc.o.d"
  "/work/wt/issue-6/docview/exports_document.cc" "docview/CMakeFiles/docview.dir/exports_document.cc.o" "gcc" "docview/CMakeFiles/docview.dir/exports_document.cc.o.d"
  "/work/wt/issue-6/docview/exports_margin.cc" "docview/CMakeFiles/docview.dir/exports_margin.cc.o" "gcc" "docview/CMakeFiles/docview.dir/exports_margin.cc.o.d"
  "/work/wt/issue-6/docview/exports_navigation.cc" "docview/CMakeFiles/docview.dir/exports_navigation.cc.o" "gcc" "docview/CMakeFiles/docview.dir/exports_navigation.cc.o.d"
  "/work/wt/issue-6/docview/file_stream.cc" "docview/CMakeFiles/docview.dir/file_stream.cc.o" "gcc" "docview/CMakeFiles/docview.dir/file_stream.cc.o.d"
  "/work/wt/issue-6/docview/image_cache.cc" "docview/CMakeFiles/docview.dir/image_cache.cc.o" "gcc" "docview/CMakeFiles/docview.dir/image_cache.cc.o.d"
  "/work/wt/issue-6/docview/kit_hosts.cc" "docview/CMakeFiles/docview.dir/kit_hosts.cc.o" "gcc" "docview/CMakeFiles/docview.dir/kit_hosts.cc.o.d"
  "/work/wt/issue-6/docview/navigation.cc" "docview/CMakeFiles/docview.dir/navigation.cc.o" "gcc" "docview/CMakeFiles/docview.dir/navigation.cc.o.d"
  "/work/wt/issue-6/docview/page_margin.cc" "docview/CMakeFiles/docview.dir/page_margin.cc.o" "gcc" "docview/CMakeFiles/docview.dir/page_margin.cc.o.d"
  "/work/wt/issue-6/docview/pagora_exception.cc" "docview/CMakeFiles/docview.dir/pagora_exception.cc.o" "gcc" "docview/CMakeFiles/docview.dir/pagora_exception.cc.o.d"
  "/work/wt/issue-6/docview/pagora_surface.cc" "docview/CMakeFiles/docview.dir/pagora_surface.cc.o" "gcc" "docview/CMakeFiles/docview.dir/pagora_surface.cc.o.d"
  "/work/wt/issue-6/docview/pagora_to_pdf.cc" "docview/CMakeFiles/docview.dir/pagora_to_pdf.cc.o" "gcc" "docview/CMakeFiles/docview.dir/pagora_to_pdf.cc.o.d"
  "/work/wt/issue-6/docview/pagora_to_pdf_draw.cc" "docview/CMakeFiles/docview.dir/pagora_to_pdf_draw.cc.o" "gcc" "docview/CMakeFiles/docview.dir/pagora_to_pdf_draw.cc.o.d"
  "/work/wt/issue-6/docview/screen_image.cc" "docview/CMakeFiles/docview.dir/screen_image.cc.o" "gcc" "docview/CMakeFiles/docview.dir/screen_image.cc.o.d"
  "/work/wt/issue-6/docview/screen_renderer.cc" "docview/CMakeFiles/docview.dir/screen_renderer.cc.o" "gcc" "docview/CMakeFiles/docview.dir/screen_renderer.cc.o.d"
  "/work/wt/issue-6/docview/search.cc" "docview/CMakeFiles/docview.dir/search.cc.o" "gcc" "docview/CMakeFiles/docview.dir/search.cc.o.d"
  "/work/wt/issue-6/docview/stream_receiver.cc" "docview/CMakeFiles/docview.dir/stream_receiver.cc.o" "gcc" "docview/CMakeFiles/docview.dir/stream_receiver.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/issue-6/build-tsan/platform/dockit/CMakeFiles/dockit.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/common/log/CMakeFiles/tessar_log.dir/DependInfo.cmake"
  "/work/wt/issue-6/build-tsan/platform/device/CMakeFiles/tessardevice.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
