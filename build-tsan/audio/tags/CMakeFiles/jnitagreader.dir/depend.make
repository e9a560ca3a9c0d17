# Empty dependencies file for jnitagreader.
# This may be replaced when dependencies are built.
