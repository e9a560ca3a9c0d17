# Empty custom commands generated dependencies file for tessar_classes.
# This may be replaced when dependencies are built.
