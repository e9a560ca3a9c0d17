# CMake generated Testfile for 
# Source directory: /work/wt/issue-6
# Build directory: /work/wt/issue-6/build-tsan
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform/device")
subdirs("common/log")
subdirs("common/jni")
subdirs("common/testing")
subdirs("java")
subdirs("platform/dockit")
subdirs("docview")
subdirs("browser/port")
subdirs("audio/tags")
subdirs("devices/sysutil")
subdirs("devices/storage")
subdirs("examples")
subdirs("bench")
