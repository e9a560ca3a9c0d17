# Empty compiler generated dependencies file for tessar_temp_dir.
# This may be replaced when dependencies are built.
