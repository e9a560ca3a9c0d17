# Empty dependencies file for docview.
# This may be replaced when dependencies are built.
