# Empty compiler generated dependencies file for netfront_port_tests.
# This may be replaced when dependencies are built.
