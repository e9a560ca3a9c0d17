file(REMOVE_RECURSE
  "../../bin/netfront_port_tests"
  "../../bin/netfront_port_tests.pdb"
  "CMakeFiles/netfront_port_tests.dir/tests/clock_peers_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/clock_peers_test.cc.o.d"
  "CMakeFiles/netfront_port_tests.dir/tests/dns_peers_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/dns_peers_test.cc.o.d"
  "CMakeFiles/netfront_port_tests.dir/tests/file_peers_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/file_peers_test.cc.o.d"
  "CMakeFiles/netfront_port_tests.dir/tests/netfront_config_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/netfront_config_test.cc.o.d"
  "CMakeFiles/netfront_port_tests.dir/tests/socket_peers_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/socket_peers_test.cc.o.d"
  "CMakeFiles/netfront_port_tests.dir/tests/stub_peers_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/stub_peers_test.cc.o.d"
  "CMakeFiles/netfront_port_tests.dir/tests/viewport_state_test.cc.o"
  "CMakeFiles/netfront_port_tests.dir/tests/viewport_state_test.cc.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/netfront_port_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
