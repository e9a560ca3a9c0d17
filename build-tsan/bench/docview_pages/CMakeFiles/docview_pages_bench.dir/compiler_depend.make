# Empty compiler generated dependencies file for docview_pages_bench.
# This may be replaced when dependencies are built.
