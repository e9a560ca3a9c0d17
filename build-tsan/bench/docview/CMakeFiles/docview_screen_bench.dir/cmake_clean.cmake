file(REMOVE_RECURSE
  "../../bin/docview_screen_bench"
  "../../bin/docview_screen_bench.pdb"
  "CMakeFiles/docview_screen_bench.dir/bench_documents.cc.o"
  "CMakeFiles/docview_screen_bench.dir/bench_documents.cc.o.d"
  "CMakeFiles/docview_screen_bench.dir/screen_render_bench.cc.o"
  "CMakeFiles/docview_screen_bench.dir/screen_render_bench.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/docview_screen_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
