#!/usr/bin/env bash
# Fails when a stripped i686 program of the given build tree is over its
# house limit: Tarvic.exe 256 KB, velmo.exe 160 KB. bench/size.sh shows what
# makes them big.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_TREE" >&2; exit 2; }
build=$1

status=0
check() { # exe limit
  local tmp size
  if [ ! -f "$1" ]; then echo "missing: $1"; status=1; return; fi
  tmp=$(mktemp)
  cp "$1" "$tmp"
  i686-w64-mingw32-strip "$tmp"
  size=$(stat -c %s "$tmp")
  rm -f "$tmp"
  if [ "$size" -gt "$2" ]; then
    echo "$(basename "$1"): $size bytes, over the limit of $2"; status=1
  else
    echo "$(basename "$1"): $size bytes (limit $2)"
  fi
}
check "$build/tarvic/Tarvic.exe" 262144
check "$build/velmo/velmo.exe" 163840
exit $status
