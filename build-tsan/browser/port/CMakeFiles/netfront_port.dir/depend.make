# Empty dependencies file for netfront_port.
# This may be replaced when dependencies are built.
