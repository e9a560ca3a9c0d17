# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/bench
# Build directory: /work/wt/issue-6/build-tsan/bench
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("docview")
subdirs("docview_pages")
subdirs("port_peers")
subdirs("tags")
