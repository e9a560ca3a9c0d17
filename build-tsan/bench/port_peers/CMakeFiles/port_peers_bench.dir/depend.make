# Empty dependencies file for port_peers_bench.
# This may be replaced when dependencies are built.
