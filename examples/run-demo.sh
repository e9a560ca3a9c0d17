#!/bin/sh
# The main job of `make demo`. Usage: run-demo.sh BUILD_DIR [FOLDER] [DOCUMENT...]
# The storage demo looks at FOLDER (default: the current one); the document viewer demo renders
# the sample documents and any DOCUMENT given into out/.
set -eu
build=$1
shift
folder=.
if [ $# -gt 0 ] && [ -d "$1" ]; then
  folder=$1
  shift
fi
here=$(dirname "$0")
java -cp "$build/java/tessar_classes.jar:$build/java/examples.jar" \
     -Djava.library.path="$build/lib" StorageDemo "$folder"
"$build/bin/docview_demo" out "$here/samples/sample.pdf" "$here/samples/sample.epub" "$@"
