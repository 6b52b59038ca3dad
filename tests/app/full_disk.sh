#!/bin/sh
# A full disk at launch keeps the save: on a 256 KB tmpfs filled to the last byte the game shows
# the saved name and coins read-only, moves nothing aside, and the next launch with room reads
# them as before. Needs root for the mount; exits 77 (skipped) without it.
# usage: full_disk.sh VELTRAM_EXECUTABLE
game="$1"
dir="$(mktemp -d "${TMPDIR:-/tmp}/veltram-fulldisk.XXXXXX")"
mount -t tmpfs -o size=256k tmpfs "$dir" 2>/dev/null || { rmdir "$dir"; echo "no tmpfs mount (not root?): skipped"; exit 77; }
trap 'umount "$dir"; rmdir "$dir"; rm -f "$dir".save.play "$dir".check.play' EXIT
printf 'storefile %s/store.db\nstart Garage\nstore string Name "Ada"\nstore int Coin 150\nwait frames 2\nquit\n' "$dir" > "$dir.save.play"
printf 'storefile %s/store.db\nstart Garage\nexpect store[Name].value == "Ada"\nexpect store[Coin].value == 150\nprint kept\n' "$dir" > "$dir.check.play"
"$game" --headless --script "$dir.save.play" > /dev/null || exit 1
dd if=/dev/zero of="$dir/fill" bs=4k 2>/dev/null
"$game" --headless --script "$dir.check.play" | grep -q '^kept$' && echo "full: kept" || echo "full: lost"
ls "$dir" | grep -q corrupt && echo "moved aside"
rm -f "$dir/fill"
"$game" --headless --script "$dir.check.play" | grep -q '^kept$' && echo "room again: kept" || echo "room again: lost"
