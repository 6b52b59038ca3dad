#!/usr/bin/env bash
# Measures again every figure of docs/render.md, docs/bench-city-frame.md (the crowd at constant
# density, the Godot comparison) and the traffic tables of docs/vehicles-air.md, in one run with
# the runs of each comparison interleaved, and prints the tables (summarize.py).
#
#   tools/figures/regenerate.sh [OUT]      # OUT defaults to build-rel/figures
#   ROUNDS=5 CORE=5 BEFORE=/path/to/old/veltram tools/figures/regenerate.sh
#
# ROUNDS: interleaved rounds of each timed comparison (default 5); CORE: the core the timed runs
# are pinned to (default 5); BEFORE: an older veltram binary (with its build tree's data/ beside
# it) timed in the same rounds, for before/after columns. The Godot peer runs when godot3-server
# is installed (apt-get install godot3-server); PEER names its folder (default ../shared/peers/godot3).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-rel/figures}
rounds=${ROUNDS:-5}
core=${CORE:-5}
pin=(taskset -c "$core")
cmake -S "$root" -B "$root/build-rel" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$root/build-rel" -j4 --target veltram city_frame city_views traffic_bench > /dev/null
bin=$root/build-rel
game=$bin/app/veltram
rm -rf "$out" && mkdir -p "$out/shots"
export LANG=en_US.UTF-8

echo "1/7 the City headless, no GL: draw calls, update and render submission per level" >&2
for r in $(seq "$rounds"); do
  for q in 0 1 2; do
    "${pin[@]}" "$game" --headless --scene City --seconds 30 --quality "$q" > "$out/city_q${q}_after_$r.txt" 2>/dev/null
    if [ -n "${BEFORE:-}" ]; then
      "${pin[@]}" "$BEFORE" --headless --scene City --seconds 30 --quality "$q" > "$out/city_q${q}_before_$r.txt" 2>/dev/null
    fi
  done
done

echo "2/7 six viewpoints at each level: triangles, draw calls, screenshots" >&2
"$bin/bench/city_views/city_views" --by-mesh > "$out/views.txt"
"$bin/bench/city_views/city_views" --shots "$out/shots" > /dev/null

echo "3/7 memory: Boot and City, peaks (GNU time), without GL and with offscreen GL" >&2
for r in 1 2 3; do
  for s in Boot City; do
    /usr/bin/time -f "%M" -o "$out/mem_${s}_nogl_$r.txt" "$game" --headless --scene "$s" --seconds 3 --quality 2 > /dev/null 2>&1
    # With GL, llvmpipe rasterises inline (LP_NUM_THREADS=0): the peak then holds what the game
    # gave the GL plus one frame's binned triangles, not how far behind the raster threads fell
    # on a loaded machine. Both scenes take the same screenshot, so it cancels out of City - Boot.
    LP_NUM_THREADS=0 /usr/bin/time -f "%M" -o "$out/mem_${s}_gl_$r.txt" "$game" --headless --scene "$s" --seconds 3 --quality 2 \
      --screenshot "$out/mem_$s.png" --screenshot-at 2 > /dev/null 2>&1
  done
done

echo "4/7 the crowd at constant density: 100 walkers on the city, 800 on 8 times its area" >&2
for r in $(seq "$rounds"); do
  "${pin[@]}" "$bin/bench/city_frame/city_frame" --walkers 100 --cars 0 --boxes 0 > "$out/crowd_a1_$r.json"
  "${pin[@]}" "$bin/bench/city_frame/city_frame" --area 8 --walkers 800 --cars 0 --boxes 0 > "$out/crowd_a8_$r.json"
done

echo "5/7 city_frame against the Godot 3 peer, interleaved" >&2
if command -v godot3-server > /dev/null; then
  src=${PEER:-}
  for d in "$root/../shared/peers/godot3" "$root/../../shared/peers/godot3"; do
    [ -z "$src" ] && [ -f "$d/project.godot" ] && src=$d
  done
  peer=$(mktemp -d)
  cp -r "$src/." "$peer/"  # the editor writes into the project: a scratch copy
  (cd "$peer" && CITY_BAKE=1 godot3-server -e --path . > /dev/null 2>&1)
  for r in $(seq "$rounds"); do
    (cd "$peer" && "${pin[@]}" godot3-server --path . --fixed-fps 50 2> /dev/null | grep '^{' > "$out/godot_$r.json")
    "${pin[@]}" "$bin/bench/city_frame/city_frame" > "$out/cityframe_$r.json"
  done
  rm -rf "$peer"
else
  echo "   godot3-server not installed: skipped" >&2
fi

echo "6/7 traffic (bench/traffic)" >&2
"${pin[@]}" "$bin/bench/traffic/traffic_bench" --benchmark_format=json > "$out/traffic.json" 2> /dev/null

echo "7/7 traffic at scale: 100 to 1,000 of city_frame's cars, each beside its area without cars" >&2
"${pin[@]}" python3 "$root/bench/traffic/city_frame_traffic.py" "$bin/bench/city_frame/city_frame" \
  --runs "$rounds" --save "$out/city_traffic.json" > /dev/null

python3 "$root/tools/figures/summarize.py" "$out"
