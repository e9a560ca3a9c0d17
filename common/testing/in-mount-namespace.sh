#!/bin/sh
# Runs a test binary in a private mount namespace holding two tmpfs mounts of known size, which
# its tests may also remount read-only:
#   TESSAR_TMPFS      1000 blocks of 4096 bytes
#   TESSAR_BIG_TMPFS  3 TiB (a size limit only: nothing is allocated)
# They vanish with the namespace. Where namespaces are not allowed, the binary runs as it is and
# the tests that need the mounts skip.
if ! unshare --mount --propagation private true 2>/dev/null; then
  exec "$@"
fi
exec unshare --mount --propagation private sh -c '
  small=$(mktemp -d) && big=$(mktemp -d) || exit 1
  mount -t tmpfs -o size=4096000,mode=0755 tessar-test "$small" &&
  mount -t tmpfs -o size=3T,mode=0755 tessar-test-big "$big" || exit 1
  TESSAR_TMPFS="$small" TESSAR_BIG_TMPFS="$big" "$@"
  status=$?
  umount "$small" "$big"
  rmdir "$small" "$big"
  exit $status' sh "$@"
