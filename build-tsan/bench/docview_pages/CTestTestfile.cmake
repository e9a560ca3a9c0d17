# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/bench/docview_pages
# Build directory: /work/wt/issue-6/build-tsan/bench/docview_pages
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
