# Empty compiler generated dependencies file for docview_tests.
# This may be replaced when dependencies are built.
