# CMake generated Testfile for 
# Source directory: /work/wt/issue-6/common/testing
# Build directory: /work/wt/issue-6/build-tsan/common/testing
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
