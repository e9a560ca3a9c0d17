
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/issue-6/platform/dockit/mupdf/cancel_poll.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/cancel_poll.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/cancel_poll.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/document_core.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/document_core.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/document_core.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/host_stream.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/host_stream.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/host_stream.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/kit_document.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_document.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_document.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/kit_error_list.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_error_list.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_error_list.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/kit_location.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_location.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_location.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/kit_renderer.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_renderer.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_renderer.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/kit_toc.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_toc.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/kit_toc.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/mark_device.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/mark_device.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/mark_device.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/page_labels.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/page_labels.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/page_labels.cc.o.d"
  "/work/wt/issue-6/platform/dockit/mupdf/page_text.cc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/page_text.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/mupdf/page_text.cc.o.d"
  "/work/wt/issue-6/platform/dockit/version_info.cc" "platform/dockit/CMakeFiles/dockit.dir/version_info.cc.o" "gcc" "platform/dockit/CMakeFiles/dockit.dir/version_info.cc.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
