#!/bin/sh
# Builds the document viewer's tests under ThreadSanitizer in build/tsan and runs the ones where a
# second thread stops renderings and searches. Usage: docview/tests/run-cancellation-tsan.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/tsan"
flags=-fsanitize=thread
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS=$flags \
      -DCMAKE_CXX_FLAGS=$flags -DCMAKE_EXE_LINKER_FLAGS=$flags -DCMAKE_SHARED_LINKER_FLAGS=$flags \
      >/dev/null
cmake --build "$out" -j4 --target docview_tests
TSAN_OPTIONS=halt_on_error=1 "$out/bin/docview_tests" --gtest_filter='Cancellation*:Search*:Highlight*'
