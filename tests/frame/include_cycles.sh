#!/usr/bin/env bash
# Fails when subsystems of the class library include each other's headers in a cycle: a
# subsystem reaches another only through headers of subsystems below it.
#   include_cycles.sh <lib folder>
set -euo pipefail
lib=${1:?usage: include_cycles.sh <lib folder>}
edges=$(
  for dir in "$lib"/*/; do
    from=$(basename "$dir")
    [ "$from" = include ] || [ "$from" = res ] && continue
    { grep -ho '^#include "[A-Za-z]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null || true; } |
      sed 's/^#include "//; s|/$||' | sort -u |
      while read -r to; do [ "$to" = "$from" ] || echo "$from $to"; done
  done)
echo "$edges"
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
  echo "$loop" >&2
  echo "include cycle between subsystems of $lib" >&2
  exit 1
fi
