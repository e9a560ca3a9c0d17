#!/bin/sh
# Runs every benchmark the build lists, one after another, and fails when one fails.
set -eu
build=${1:-build}
status=0
while read -r bench; do
  [ -n "$bench" ] || continue
  echo "== $bench"
  sh -c "$bench" || status=1
done < "$build/benchmarks.txt"
exit $status
