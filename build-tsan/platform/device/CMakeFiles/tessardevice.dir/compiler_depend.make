# Empty compiler generated dependencies file for tessardevice.
# This may be replaced when dependencies are built.
