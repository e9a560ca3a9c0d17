# Empty compiler generated dependencies file for tessar_log.
# This may be replaced when dependencies are built.
