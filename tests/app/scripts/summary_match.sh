#!/bin/sh
# Runs summary_match.play and compares what its report printed with the closing summary.
# Usage: summary_match.sh VELTRAM SCRIPT
out=$("$1" --headless --script "$2") || exit 1
from_report=$(printf '%s\n' "$out" | sed -n 's/^match \([0-9]*\) draw calls, \([0-9]*\) triangles, \([0-9]*\) frames, \([0-9]*\) shadow$/\1 \2 \3 \4/p')
calls=$(printf '%s\n' "$out" | sed -n 's/^last frame: [0-9]* cameras, \([0-9]*\) draw calls.*/\1/p')
triangles=$(printf '%s\n' "$out" | sed -n 's/^last frame: .* \([0-9]*\) triangles,.*/\1/p')
shadow=$(printf '%s\n' "$out" | sed -n 's/^last frame: .* shadow \([0-9]*\),.*/\1/p')
frames=$(printf '%s\n' "$out" | sed -n 's/^\([0-9]*\) frames in .*/\1/p')
echo "report: $from_report; summary: $calls $triangles $frames $shadow"
[ -n "$calls" ] && [ "$from_report" = "$calls $triangles $frames $shadow" ] && echo "the figures match"
