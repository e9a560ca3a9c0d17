file(REMOVE_RECURSE
  "../../lib/libdockit.pdb"
  "../../lib/libdockit.so"
  "CMakeFiles/dockit.dir/mupdf/cancel_poll.cc.o"
  "CMakeFiles/dockit.dir/mupdf/cancel_poll.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/document_core.cc.o"
  "CMakeFiles/dockit.dir/mupdf/document_core.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/host_stream.cc.o"
  "CMakeFiles/dockit.dir/mupdf/host_stream.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/kit_document.cc.o"
  "CMakeFiles/dockit.dir/mupdf/kit_document.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/kit_error_list.cc.o"
  "CMakeFiles/dockit.dir/mupdf/kit_error_list.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/kit_location.cc.o"
  "CMakeFiles/dockit.dir/mupdf/kit_location.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/kit_renderer.cc.o"
  "CMakeFiles/dockit.dir/mupdf/kit_renderer.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/kit_toc.cc.o"
  "CMakeFiles/dockit.dir/mupdf/kit_toc.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/mark_device.cc.o"
  "CMakeFiles/dockit.dir/mupdf/mark_device.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/page_labels.cc.o"
  "CMakeFiles/dockit.dir/mupdf/page_labels.cc.o.d"
  "CMakeFiles/dockit.dir/mupdf/page_text.cc.o"
  "CMakeFiles/dockit.dir/mupdf/page_text.cc.o.d"
  "CMakeFiles/dockit.dir/version_info.cc.o"
  "CMakeFiles/dockit.dir/version_info.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/dockit.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
