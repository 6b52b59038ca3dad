#!/usr/bin/env python3
"""Traffic at scale in the city_frame workload: cars put back on a street (breakdowns) and the cost
per car, for each fleet size beside the same run without cars, interleaved so the machine's load
falls on all of them alike.

    bench/traffic/city_frame_traffic.py BUILD/bench/city_frame/city_frame [--runs 3]
        [--fleets 100@1,300@3,1000@10,100@10]

Each fleet N@A is N cars on A times the benchmark city's area (--area), without walkers or
falling boxes: 100 cars an area is the density of the default fleets, from 100 to 1,000 cars, and
100@10 splits what the larger city costs from what the larger fleet does. Per car = (frame with
the cars - frame without, on the same area) / N, from the mean frame of 1,500 frames; the ratio
is against the first fleet.
"""
import argparse
import json
import subprocess
import sys


def run(exe, cars, area):
    cmd = [exe, "--walkers", "0", "--boxes", "0", "--cars", str(cars)]
    if area > 1:
        cmd += ["--area", str(area)]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("exe")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--fleets", default="100@1,300@3,1000@10,100@10")
    a = p.parse_args()
    fleets = [tuple(int(v) for v in f.split("@")) for f in a.fleets.split(",")]
    rows = {f: {"empty": [], "full": [], "resets": [], "speed": []} for f in fleets}
    for _ in range(a.runs):
        for f in fleets:
            n, area = f
            empty = run(a.exe, 0, area)
            full = run(a.exe, n, area)
            r = rows[f]
            r["empty"].append(empty["frame_ms"]["total"]["mean"])
            r["full"].append(full["frame_ms"]["total"]["mean"])
            r["resets"].append(full["counters"]["car_resets"])
            r["speed"].append(full["counters"]["car_mean_speed"])
    print("| cars | area | frame without / with cars (ms) | per car (µs) | resets | mean speed (m/s) |")
    print("|---|---|---|---|---|---|")
    base = None
    for f in fleets:
        n, area = f
        r = rows[f]
        per = [(f - e) * 1000.0 / n for f, e in zip(r["full"], r["empty"])]
        base = base if base is not None else min(per)
        print(f"| {n} | {area} | {min(r['empty']):.3f}–{max(r['empty']):.3f} / "
              f"{min(r['full']):.3f}–{max(r['full']):.3f} | {min(per):.2f}–{max(per):.2f} "
              f"({min(per) / base:.2f}×) | {max(r['resets'])} | {min(r['speed']):.2f}–{max(r['speed']):.2f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
