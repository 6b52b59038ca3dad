#!/usr/bin/env bash
# Kill loop: starts the game on a store, lets the player buy a skin, move a settings slider,
# remap a key or answer the profile wizard, SIGKILLs the process right after (within 0-50 ms),
# then starts it again and checks that the file holds what the player did and opens as a good
# store (nothing lost, nothing torn).
#
#   tools/killloop/killloop.sh [--kills N] [--minutes M] [--only SCENARIO] [--build DIR] [--work DIR]
#
# Scenarios: purchase, settings, remap, profile (by default a random one each round).
# Defaults: 500 kills, no time limit, build/, a fresh temporary work folder. For a long soak:
# --kills 0 --minutes 60. Prints one line per failure and a summary; exits 1 if anything was lost
# or torn. A failure keeps its scripts and store in <work>/failures/<n>/ for replay.
set -uo pipefail

kills=500
minutes=0
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build"
work=""
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --minutes) minutes="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "killloop: unknown option '$1'" >&2; exit 2 ;;
  esac
done
game="$build/app/veltram"
[ -x "$game" ] || { echo "killloop: no game at $game (build first, or give --build)" >&2; exit 2; }
[ -n "$work" ] || work="$(mktemp -d "${TMPDIR:-/tmp}/veltram-killloop.XXXXXX")"
mkdir -p "$work/failures"
export VELTRAM_CACHE_DIR="$work/cache"

store="$work/store.db"
first="$work/first.play"
check="$work/check.play"
out="$work/first.out"

# The skins and their prices in the garage (ChangeSkin_N).
prices=(0 500 1000 2000 5000)
keys=(k l o p u y z x)

# Writes first.play and check.play for scenario $1 with fresh random values.
write_scenario() {
  case "$1" in
    purchase)
      local skin=$((1 + RANDOM % 4)) extra=$((RANDOM % 300))
      local price=${prices[$skin]} coins=$((${prices[$skin]} + extra))
      printf 'storefile %s\nstart Garage\nstore int Coin %d\nwait frames 2\ntap ChangeSkin_%d\ntap BuyButton\nprint done\nwait 100000\n' \
        "$store" "$coins" "$skin" > "$first"
      printf 'storefile %s\nstart Garage\nexpect disk[Skin_%d].value == 1\nexpect disk[Coin].value == %d\nprint kept\n' \
        "$store" "$skin" "$extra" > "$check"
      ;;
    settings)
      local mouse="$((1 + RANDOM % 4)).$((RANDOM % 10))" volume="0.$((1 + RANDOM % 9))"
      printf 'storefile %s\nstart MainMenu\nstore string Name "Ann"\nstore string LastClaimTime_UTC "2100-01-01T00:00:00.0000000Z"\nwait frames 2\ntap Click_Settings\nwait real 0.2\ndrag Slider_SoundFX to %s\ndrag Slider_Mouse to %s\nprint done\nwait 100000\n' \
        "$store" "$volume" "$mouse" > "$first"
      printf 'storefile %s\nstart MainMenu\nexpect disk[MouseSensivity].value == %s within 0.01\nexpect disk[Music].value == %s within 0.01\nprint kept\n' \
        "$store" "$mouse" "$volume" > "$check"
      ;;
    remap)
      local key=${keys[$((RANDOM % ${#keys[@]}))]}
      printf 'storefile %s\nstart MainMenu\nstore string Name "Ann"\nstore string LastClaimTime_UTC "2100-01-01T00:00:00.0000000Z"\nwait frames 2\ntap Click_Settings\ntap Open_MoreSettings\ntap Listen_3\nkey tap %s\nwait frames 2\nprint done\nwait 100000\n' \
        "$store" "$key" > "$first"
      printf 'storefile %s\nstart MainMenu\nexpect disk[Key_Jump].value == "%s"\nprint kept\n' \
        "$store" "$(echo "$key" | tr a-z A-Z)" > "$check"
      ;;
    profile)
      local name="P$RANDOM" gender=$((RANDOM % 2)) country=$((RANDOM % 8))
      local avatar=$((gender * 3 + RANDOM % 3))  # each gender has its own three faces
      printf 'storefile %s\nstart Profile\nplatform online false\nwait frames 2\ntap Accept\ntap _name\ntype "%s"\ntap SelectGender_%d\ntap ProfileToAvatar\nwait until menu.visiblePanels contains "Panel_2" timeout 10\ntap SelectAvatar_%d\ntap AvatarToFlag\ntap SelectCountry_%d\nprint done\nwait 100000\n' \
        "$store" "$name" "$gender" "$avatar" "$country" > "$first"
      printf 'storefile %s\nstart Garage\nexpect disk[Name].value == "%s"\nexpect disk[Gender].value == %d\nexpect disk[Avatar].value == %d\nexpect disk[Country].value == %d\nprint kept\n' \
        "$store" "$name" "$gender" "$avatar" "$country" > "$check"
      ;;
  esac
}

scenarios=(purchase settings remap profile)
if [ -n "$only" ]; then
  case " ${scenarios[*]} " in *" $only "*) scenarios=("$only") ;; *) echo "killloop: no scenario '$only'" >&2; exit 2 ;; esac
fi
start=$(date +%s)
n=0 lost=0 torn=0 unkilled=0
declare -A per
while :; do
  [ "$kills" -gt 0 ] && [ "$n" -ge "$kills" ] && break
  [ "$minutes" -gt 0 ] && [ $(( $(date +%s) - start )) -ge $((minutes * 60)) ] && break
  scenario=${scenarios[$((RANDOM % ${#scenarios[@]}))]}
  rm -f "$store" "$store"-* "$out"
  write_scenario "$scenario"
  "$game" --headless --script "$first" > "$out" 2>&1 &
  pid=$!
  # Until the action is done (or the run ended by itself, which is a failure of the script).
  for _ in $(seq 600); do
    grep -q '^done$' "$out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  if ! grep -q '^done$' "$out"; then
    unkilled=$((unkilled + 1))
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "run $n ($scenario): the action did not finish" >&2
    cp -r "$first" "$out" "$work/failures/" 2>/dev/null
    n=$((n + 1))
    continue
  fi
  sleep "0.0$((RANDOM % 5))$((RANDOM % 10))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  n=$((n + 1))
  per[$scenario]=$(( ${per[$scenario]:-0} + 1 ))
  result=$("$game" --headless --script "$check" 2>&1)
  rc=$?
  if ls "$store".corrupt-* >/dev/null 2>&1 || echo "$result" | grep -q "not a usable store"; then
    torn=$((torn + 1)); what="torn"
  elif [ $rc -ne 0 ] || ! echo "$result" | grep -q '^kept$'; then
    lost=$((lost + 1)); what="lost"
  else
    continue
  fi
  keep="$work/failures/$n"
  mkdir -p "$keep" && cp "$first" "$check" "$out" "$store"* "$keep/" 2>/dev/null
  echo "kill $n ($scenario): $what: $(echo "$result" | grep -v '^\[' | tail -1)" >&2
done
elapsed=$(( $(date +%s) - start ))
echo "kill loop: $n SIGKILLs in ${elapsed} s (purchase ${per[purchase]:-0}, settings ${per[settings]:-0}, remap ${per[remap]:-0}, profile ${per[profile]:-0}): $lost lost, $torn torn, $unkilled runs that never reached their action"
echo "work folder: $work"
[ $((lost + torn + unkilled)) -eq 0 ]
