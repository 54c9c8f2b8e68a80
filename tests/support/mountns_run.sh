#!/bin/sh
# Runs a test in a private mount namespace, where it may mount small file systems of its own
# (PELLIX_PRIVATE_MOUNTS=1 tells it that it is in one); where namespaces are refused the test runs
# as it is and skips the cases that need a mount.
set -eu
if [ "$(id -u)" -eq 0 ]; then UNSHARE="unshare -m"; else UNSHARE="unshare -rm"; fi
if $UNSHARE true 2>/dev/null; then
  # A private namespace: no mount made in it is seen outside, and all go with it.
  exec $UNSHARE --propagation private env PELLIX_PRIVATE_MOUNTS=1 "$@"
fi
echo "mount namespaces refused here: cases that mount a file system skip" >&2
exec "$@"
