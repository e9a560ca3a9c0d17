# Empty custom commands generated dependencies file for storage_test_classes.
# This may be replaced when dependencies are built.
