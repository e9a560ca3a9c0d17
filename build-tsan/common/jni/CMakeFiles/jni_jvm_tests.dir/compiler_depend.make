# Empty compiler generated dependencies file for jni_jvm_tests.
# This may be replaced when dependencies are built.
