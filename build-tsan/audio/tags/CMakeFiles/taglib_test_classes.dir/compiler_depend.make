# Empty custom commands generated dependencies file for taglib_test_classes.
# This may be replaced when dependencies are built.
