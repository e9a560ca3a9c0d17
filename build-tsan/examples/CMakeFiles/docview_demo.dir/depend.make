# Empty dependencies file for docview_demo.
# This may be replaced when dependencies are built.
