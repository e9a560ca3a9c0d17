# Empty dependencies file for jnisysutil.
# This may be replaced when dependencies are built.
