#!/usr/bin/env bash
# A compiler launcher that appends each compile's CPU seconds to $VSN_CPU_LOG
# ("wall user sys output"), so a build shared with other work can still be
# costed per step: ninja's log only has wall times, which stretch under load.
out=-
prev=
for a in "$@"; do
  [ "$prev" = -o ] && out=$a
  prev=$a
done
exec /usr/bin/time -a -o "${VSN_CPU_LOG:-/dev/null}" -f "%e %U %S $out" "$@"
