# Empty dependencies file for taglib_tests.
# This may be replaced when dependencies are built.
