# Empty dependencies file for dockit_tests.
# This may be replaced when dependencies are built.
