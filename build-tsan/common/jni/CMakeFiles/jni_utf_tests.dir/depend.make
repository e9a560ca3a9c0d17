# Empty dependencies file for jni_utf_tests.
# This may be replaced when dependencies are built.
