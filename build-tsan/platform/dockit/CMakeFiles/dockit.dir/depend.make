# Empty dependencies file for dockit.
# This may be replaced when dependencies are built.
