# Empty compiler generated dependencies file for jnistorage.
# This may be replaced when dependencies are built.
