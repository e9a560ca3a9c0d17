# CMAKE generated file: DO NOT EDIT!
# Timestamp file for custom commands dependencies management for jni_test_classes.
