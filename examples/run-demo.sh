#!/bin/sh
# The main job of `make demo`. Usage: run-demo.sh BUILD_DIR [FOLDER] [DOCUMENT...]
# The storage demo looks at FOLDER (default: the current one); the document viewer demo renders
# the sample documents and any DOCUMENT given into out/; the browser demo serves the site of
# examples/site on the loopback interface and browses it, its screens going to out/browser/.
set -eu
build=$1
shift
folder=.
if [ $# -gt 0 ] && [ -d "$1" ]; then
  folder=$1
  shift
fi
here=$(dirname "$0")
classes="$build/java/tessar_classes.jar:$build/java/examples.jar"
java -cp "$classes" -Djava.library.path="$build/lib" StorageDemo "$folder"
"$build/bin/docview_demo" out "$here/samples/sample.pdf" "$here/samples/sample.epub" "$@"

# The browser: a web server on 127.0.0.1 at a port the system picks, stopped when the demo ends.
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$here/netfront.ini" "$work/netfront.ini"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$here/site" >"$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the web server did not start:" >&2; cat "$work/server.log" >&2; exit 1; }
mkdir -p out/browser
rm -f out/browser/screen-*.png
SCREENAWT_SNAPSHOT_DIR=out/browser java -cp "$classes" -Djava.library.path="$build/lib" \
  BrowseDemo "$work" "http://127.0.0.1:$port/" "$work/server.log"
