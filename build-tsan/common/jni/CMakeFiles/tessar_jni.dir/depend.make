# Empty dependencies file for tessar_jni.
# This may be replaced when dependencies are built.
