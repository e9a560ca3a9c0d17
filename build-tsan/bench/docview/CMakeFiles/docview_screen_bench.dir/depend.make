# Empty dependencies file for docview_screen_bench.
# This may be replaced when dependencies are built.
