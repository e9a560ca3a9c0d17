# Empty compiler generated dependencies file for tags_test_support.
# This may be replaced when dependencies are built.
