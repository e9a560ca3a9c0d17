# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/bench/port_peers
# Build directory: /work/wt/issue-6/build-tsan/bench/port_peers
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
