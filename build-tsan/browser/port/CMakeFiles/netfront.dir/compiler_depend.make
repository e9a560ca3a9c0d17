# Empty compiler generated dependencies file for netfront.
# This may be replaced when dependencies are built.
