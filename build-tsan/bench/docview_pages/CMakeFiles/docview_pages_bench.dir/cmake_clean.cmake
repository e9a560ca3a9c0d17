file(REMOVE_RECURSE
  "../../bin/docview_pages_bench"
  "../../bin/docview_pages_bench.pdb"
  "CMakeFiles/docview_pages_bench.dir/__/__/docview/tests/support/sized_pdf.cc.o"
  "CMakeFiles/docview_pages_bench.dir/__/__/docview/tests/support/sized_pdf.cc.o.d"
  "CMakeFiles/docview_pages_bench.dir/page_margin_bench.cc.o"
  "CMakeFiles/docview_pages_bench.dir/page_margin_bench.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/docview_pages_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
