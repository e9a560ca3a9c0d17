# Empty custom commands generated dependencies file for jni_test_classes.
# This may be replaced when dependencies are built.
