#!/bin/sh
# The main job of `make demo`. Usage: run-demo.sh BUILD_DIR [FOLDER]
set -eu
build=$1
shift
java -cp "$build/java/tessar_classes.jar:$build/java/examples.jar" \
     -Djava.library.path="$build/lib" StorageDemo "${1:-.}"
