# Empty dependencies file for tags_bench.
# This may be replaced when dependencies are built.
