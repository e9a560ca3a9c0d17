file(REMOVE_RECURSE
  "../../bin/port_peers_bench"
  "../../bin/port_peers_bench.pdb"
  "CMakeFiles/port_peers_bench.dir/port_peers_bench.cc.o"
  "CMakeFiles/port_peers_bench.dir/port_peers_bench.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/port_peers_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
