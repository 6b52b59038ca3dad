#!/usr/bin/env python3
"""Prints the tables of the figures measured by regenerate.sh (medians over the rounds).

  tools/figures/summarize.py OUT
"""
import glob
import json
import os
import re
import statistics
import sys


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def city_runs(out, q, which):
    rows = []
    for path in sorted(glob.glob(os.path.join(out, f"city_q{q}_{which}_*.txt"))):
        text = open(path).read()
        m = re.search(r"last frame: .*?, (\d+) draw calls \(3D (\d+), shadow (\d+)", text)
        f = re.search(r"update ([0-9.]+) ms, render submission ([0-9.]+) ms", text)
        stages = dict((k, float(v)) for k, v in re.findall(r"(\w+) ([0-9.]+) / [0-9.]+", text.split("per frame (mean / max ms):")[-1])) \
            if "per frame (mean / max ms):" in text else {}
        if m and f:
            rows.append({"draws": int(m.group(1)), "draws3d": int(m.group(2)), "shadow": int(m.group(3)),
                         "update": float(f.group(1)), "render": float(f.group(2)), "stages": stages})
    return rows


def section_city(out):
    print("## The City headless without GL (medians of the rounds)")
    print("| level | build | draw calls (3D, shadow) | update ms | render submission ms | update + render ms |")
    print("|---|---|---|---|---|---|")
    names = ["Low", "Medium", "High"]
    for q in range(3):
        for which in ("before", "after"):
            rows = city_runs(out, q, which)
            if not rows:
                continue
            u, r = median([x["update"] for x in rows]), median([x["render"] for x in rows])
            d = rows[-1]
            print(f"| {names[q]} | {which} | {d['draws']} ({d['draws3d']}, {d['shadow']}) | {u:.3f} | {r:.3f} | {u + r:.3f} |")
    rows = city_runs(out, 2, "after")
    if rows and rows[0]["stages"]:
        keys = list(rows[0]["stages"].keys())
        print("\nHigh, the frame by system (mean ms, median of the rounds): " +
              ", ".join(f"{k} {median([x['stages'].get(k, 0.0) for x in rows]):.3f}" for k in keys))
    print()


def section_views(out):
    path = os.path.join(out, "views.txt")
    if not os.path.exists(path):
        return
    rows = [json.loads(l) for l in open(path) if l.startswith("{")]
    high = {r["view"]: r["triangles"] for r in rows if r["quality"] == 2}
    print("## Triangles from six viewpoints (city_views)")
    print("| view | Low | Medium | High | Low / High | Medium / High | draw calls Low / Medium / High |")
    print("|---|---|---|---|---|---|---|")
    for view in high:
        by = {r["quality"]: r for r in rows if r["view"] == view}
        lo, me, hi = by[0]["triangles"], by[1]["triangles"], by[2]["triangles"]
        print(f"| {view} | {lo} | {me} | {hi} | {100 * lo / hi:.0f} % | {100 * me / hi:.0f} % | "
              f"{by[0]['draw_calls']} / {by[1]['draw_calls']} / {by[2]['draw_calls']} |")
    print()


def section_memory(out):
    def mb(scene, gl):
        texts = [open(p).read().split() for p in glob.glob(os.path.join(out, f"mem_{scene}_{gl}_*.txt"))]
        xs = [int(t[-1]) / 1024 for t in texts if t and t[-1].isdigit()]
        return median(xs), (min(xs) if xs else float("nan")), (max(xs) if xs else float("nan"))
    print("## Memory (MB, peaks, median and range of 3 runs, High; with GL llvmpipe rasterises inline)")
    print("| run | Boot | City | City over Boot |")
    print("|---|---|---|---|")
    for gl, label in (("nogl", "headless, no GL"), ("gl", "headless, offscreen GL (llvmpipe)")):
        b, c = mb("Boot", gl), mb("City", gl)
        print(f"| {label} | {b[0]:.0f} ({b[1]:.0f}-{b[2]:.0f}) | {c[0]:.0f} ({c[1]:.0f}-{c[2]:.0f}) | {c[0] - b[0]:.0f} |")
    print()


def section_crowd(out):
    def load(area):
        return [json.load(open(p)) for p in sorted(glob.glob(os.path.join(out, f"crowd_a{area}_*.json")))]
    a1, a8 = load(1), load(8)
    if not a1 or not a8:
        return
    print("## The crowd at constant density (city_frame, no cars or boxes; medians of the rounds' medians)")
    print("| run | frame ms | navigation ms | physics ms | per walker µs (frame) | per walker µs (navigation + physics) |")
    print("|---|---|---|---|---|---|")
    per = {}
    for name, runs in (("100 walkers, area 1", a1), ("800 walkers, area 8", a8)):
        w = runs[0]["walkers"]
        f = median([r["frame_ms"]["total"]["median"] for r in runs])
        n = median([r["frame_ms"]["navigation"]["median"] for r in runs])
        p = median([r["frame_ms"]["physics"]["median"] for r in runs])
        per[name] = (1000 * f / w, 1000 * (n + p) / w)
        print(f"| {name} | {f:.3f} | {n:.3f} | {p:.3f} | {per[name][0]:.3f} | {per[name][1]:.3f} |")
    a, b = per["100 walkers, area 1"], per["800 walkers, area 8"]
    print(f"\nPer-walker cost, 800 on 8x / 100 on 1x: frame {b[0] / a[0]:.2f}, navigation + physics {b[1] / a[1]:.2f}\n")


def section_godot(out):
    g = [json.load(open(p)) for p in sorted(glob.glob(os.path.join(out, "godot_*.json"))) if os.path.getsize(p)]
    c = [json.load(open(p)) for p in sorted(glob.glob(os.path.join(out, "cityframe_*.json")))]
    if not g or not c:
        return
    print("## city_frame against the Godot 3 peer (interleaved rounds)")
    print("| round | Godot frame mean / median ms | ours mean / median ms | ratio of means |")
    print("|---|---|---|---|")
    ratios = []
    for i, (gg, cc) in enumerate(zip(g, c), 1):
        gm, om = gg["frame_ms"]["mean"], cc["frame_ms"]["total"]["mean"]
        ratios.append(om / gm)
        print(f"| {i} | {gm:.3f} / {gg['frame_ms']['median']:.3f} | {om:.3f} / {cc['frame_ms']['total']['median']:.3f} | {om / gm:.3f} |")
    print(f"\nRatio: median {median(ratios):.3f} (range {min(ratios):.3f}-{max(ratios):.3f})\n")


def section_traffic(out):
    path = os.path.join(out, "traffic.json")
    if not os.path.exists(path) or not os.path.getsize(path):
        return
    b = json.load(open(path))["benchmarks"]
    print("## Traffic (traffic_bench, µs a frame)")
    base = None
    print("| benchmark | frame µs | per car µs |")
    print("|---|---|---|")
    for x in b:
        t = x["real_time"]
        m = re.search(r"BM_CityFrameWithTraffic/(\d+)", x["name"])
        per = ""
        if m:
            n = int(m.group(1))
            if n == 0:
                base = t
            elif base is not None:
                per = f"{(t - base) / n:.2f}"
        print(f"| {x['name']} | {t:.1f} | {per} |")
    print()


def section_city_traffic(out):
    path = os.path.join(out, "city_traffic.json")
    if not os.path.exists(path) or not os.path.getsize(path):
        return
    # The table is the traffic script's own, so both print the same thing.
    sys.dont_write_bytecode = True  # no cache folder in the source tree
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "traffic"))
    import city_frame_traffic as traffic
    print("## Traffic at scale (city_frame cars, bench/traffic/city_frame_traffic.py)")
    print(traffic.table(json.load(open(path))))
    print()


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    for s in (section_city, section_views, section_memory, section_crowd, section_godot, section_traffic,
              section_city_traffic):
        s(out)


if __name__ == "__main__":
    main()
