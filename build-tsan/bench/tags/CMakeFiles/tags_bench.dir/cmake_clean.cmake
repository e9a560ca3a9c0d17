file(REMOVE_RECURSE
  "../../bin/tags_bench"
  "../../bin/tags_bench.pdb"
  "CMakeFiles/tags_bench.dir/tags_bench.cc.o"
  "CMakeFiles/tags_bench.dir/tags_bench.cc.o.d"
  "CMakeFiles/tags_bench.dir/tags_bench_paths.cc.o"
  "CMakeFiles/tags_bench.dir/tags_bench_paths.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tags_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
