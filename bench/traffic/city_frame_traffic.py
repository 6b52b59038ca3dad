#!/usr/bin/env python3
"""Traffic at scale in the city_frame workload: cars put back on a street (breakdowns) and the cost
per car, for each fleet size beside the same run without cars, interleaved so the machine's load
falls on all of them alike.

    bench/traffic/city_frame_traffic.py BUILD/bench/city_frame/city_frame [--runs 3]
        [--fleets 100@1,300@3,1000@10,100@10] [--save FILE]
    bench/traffic/city_frame_traffic.py --load FILE      # the table of runs saved before

Each fleet N@A is N cars on A times the benchmark city's area (--area), without walkers or
falling boxes: 100 cars an area is the density of the default fleets, from 100 to 1,000 cars, and
100@10 splits what the larger city costs from what the larger fleet does. Per car = (frame with
the cars - frame without, on the same area) / N, from the mean frame of 1,500 frames; the ratio
is against the first fleet. --save keeps every run's figures as JSON (tools/figures/regenerate.sh
does, and summarize.py prints the table from them). Run it pinned to one core
(`taskset -c 5 bench/traffic/city_frame_traffic.py ...`): the runs inherit the pinning.
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(exe, cars, area):
    cmd = [exe, "--walkers", "0", "--boxes", "0", "--cars", str(cars)]
    if area > 1:
        cmd += ["--area", str(area)]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def measure(exe, fleets, runs):
    """One record per fleet and run: the frame without and with the cars, resets and speed."""
    records = []
    for r in range(runs):
        for n, area in fleets:
            empty = run(exe, 0, area)
            full = run(exe, n, area)
            records.append({"cars": n, "area": area, "run": r,
                            "empty_ms": empty["frame_ms"]["total"]["mean"],
                            "full_ms": full["frame_ms"]["total"]["mean"],
                            "physics_ms": full["frame_ms"]["physics"]["mean"],
                            "resets": full["counters"]["car_resets"],
                            "speed": full["counters"]["car_mean_speed"]})
    return records


def table(records):
    """The markdown table: ranges over the runs, and each fleet's median cost per car against the first's."""
    fleets = []
    for rec in records:
        if (rec["cars"], rec["area"]) not in fleets:
            fleets.append((rec["cars"], rec["area"]))
    lines = ["| cars | area | frame without / with cars (ms) | per car (µs) | median per car (× first) | cars put back | mean speed (m/s) |",
             "|---|---|---|---|---|---|---|"]
    base = None
    for n, area in fleets:
        rs = [x for x in records if x["cars"] == n and x["area"] == area]
        empty = [x["empty_ms"] for x in rs]
        full = [x["full_ms"] for x in rs]
        per = [(x["full_ms"] - x["empty_ms"]) * 1000.0 / n for x in rs]
        mid = statistics.median(per)
        base = base if base is not None else mid
        resets = max(x["resets"] for x in rs)
        speed = [x["speed"] for x in rs]
        lines.append(f"| {n:,} | {area} | {min(empty):.3f}–{max(empty):.3f} / {min(full):.3f}–{max(full):.3f} | "
                     f"{min(per):.2f}–{max(per):.2f} | {mid:.2f} ({mid / base:.2f}×) | {resets} ({100.0 * resets / n:.1f} %) | "
                     f"{min(speed):.2f}–{max(speed):.2f} |")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("exe", nargs="?")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--fleets", default="100@1,300@3,1000@10,100@10")
    p.add_argument("--save", help="write every run's figures to this JSON file")
    p.add_argument("--load", help="print the table of a saved JSON file instead of measuring")
    a = p.parse_args()
    if a.load:
        records = json.load(open(a.load))
    else:
        if not a.exe:
            p.error("the city_frame executable is needed unless --load is given")
        try:
            fleets = [tuple(int(v) for v in f.split("@")) for f in a.fleets.split(",")]
        except ValueError:
            p.error("--fleets takes CARS@AREA pairs separated by commas, e.g. 100@1,1000@10")
        records = measure(a.exe, fleets, a.runs)
        if a.save:
            with open(a.save, "w") as f:
                json.dump(records, f, indent=1)
    print(table(records))
    return 0


if __name__ == "__main__":
    sys.exit(main())
