#!/bin/sh
# Run before each build: touches `stamp`, which the precompiled header `pch`
# depends on, when a file it was made from was written, replaced, renamed
# into place or removed since the header was: the file's status change time,
# which nothing can set back, is then after the header's own date.
# Usage: precompiled_header_inputs.sh <clang> <pch> <stamp>
set -u
compiler=$1 pch=$2 stamp=$3
inputs=$pch.inputs
make_again() {
  echo "$pch: made again ($1)"
  rm -f "$inputs"
  touch "$stamp"
  exit 0
}
# A new folder: the header is made anyway.
[ -e "$stamp" ] || { touch "$stamp"; exit 0; }
[ -e "$pch" ] || exit 0
# The list is read from the header itself once after each time it is made.
if [ ! -e "$inputs" ] || [ "$pch" -nt "$inputs" ]; then
  "$compiler" -module-file-info "$pch" -o "$inputs.info" >/dev/null 2>&1 || make_again "unreadable"
  sed -n 's/^  Input file: \(.*\)$/\1/p' "$inputs.info" | sed 's/ \[System\]$//' >"$inputs.new"
  rm -f "$inputs.info"
  [ -s "$inputs.new" ] || make_again "no inputs listed"
  mv "$inputs.new" "$inputs"
fi
changed=$(tr '\n' '\0' <"$inputs" | xargs -0 sh -c 'find "$@" -maxdepth 0 -cnewer "$0" -print 2>&1' "$pch" | head -n 1)
[ -z "$changed" ] || make_again "$changed"
