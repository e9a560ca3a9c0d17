# Empty compiler generated dependencies file for sysutil_tests.
# This may be replaced when dependencies are built.
