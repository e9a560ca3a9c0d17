file(REMOVE_RECURSE
  "../../archive/libnetfront_port.a"
  "../../archive/libnetfront_port.pdb"
  "CMakeFiles/netfront_port.dir/clock_peers.cc.o"
  "CMakeFiles/netfront_port.dir/clock_peers.cc.o.d"
  "CMakeFiles/netfront_port.dir/dns_peers.cc.o"
  "CMakeFiles/netfront_port.dir/dns_peers.cc.o.d"
  "CMakeFiles/netfront_port.dir/file_peers.cc.o"
  "CMakeFiles/netfront_port.dir/file_peers.cc.o.d"
  "CMakeFiles/netfront_port.dir/netfront_config.cc.o"
  "CMakeFiles/netfront_port.dir/netfront_config.cc.o.d"
  "CMakeFiles/netfront_port.dir/port_seams.cc.o"
  "CMakeFiles/netfront_port.dir/port_seams.cc.o.d"
  "CMakeFiles/netfront_port.dir/socket_peers.cc.o"
  "CMakeFiles/netfront_port.dir/socket_peers.cc.o.d"
  "CMakeFiles/netfront_port.dir/stub_peers.cc.o"
  "CMakeFiles/netfront_port.dir/stub_peers.cc.o.d"
  "CMakeFiles/netfront_port.dir/viewport_state.cc.o"
  "CMakeFiles/netfront_port.dir/viewport_state.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/netfront_port.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
