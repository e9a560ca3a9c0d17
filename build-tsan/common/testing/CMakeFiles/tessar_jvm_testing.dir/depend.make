# Empty dependencies file for tessar_jvm_testing.
# This may be replaced when dependencies are built.
