#!/usr/bin/env python3
"""Plots time against report size for the scaling families from a Google Benchmark JSON file.

Usage: bench/plot_scaling.py RESULTS.json OUTPUT.png
Reads the BM_Family<...>/N entries (the fastest repetition of each) and draws a log-log plot with
gnuplot (Debian package gnuplot-nox): one line per family, and a dashed line of slope 1 (time in proportion to
the report) for comparison.
"""
import json
import os
import re
import subprocess
import sys
import tempfile


def main(results_path, output_path):
    with open(results_path, encoding="utf-8") as f:
        results = json.load(f)
    best = {}  # the fastest repetition of each family size
    for run in results["benchmarks"]:
        match = re.fullmatch(r"BM_Family<(\w+)>/(\d+)", run.get("run_name", run["name"]))
        if not match or run.get("run_type", "iteration") != "iteration":
            continue
        seconds = run["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
        key = (match.group(1), int(match.group(2)))
        if key not in best or seconds < best[key][1]:
            best[key] = (run["report_bytes"], seconds)
    families = {}
    for (family, n), (report_bytes, seconds) in sorted(best.items()):
        families.setdefault(family, []).append((n, report_bytes, seconds))
    if not families:
        sys.exit("no BM_Family results in " + results_path)

    data = tempfile.NamedTemporaryFile("w", suffix=".dat", encoding="utf-8", delete=False)
    data_path = data.name
    with data as f:
        for name, points in families.items():
            f.write(f'"{name}"\n')
            for n, report_bytes, seconds in sorted(points):
                f.write(f"{report_bytes} {seconds} {n}\n")
            f.write("\n\n")

    # The reference line of slope 1 passes through the smallest point of the families.
    x0, y0 = min((p[1], p[2]) for points in families.values() for p in points)
    plots = [f'"{data_path}" index {i} using 1:2 with linespoints title "{name}"' for i, name in enumerate(families)]
    plots.append(f"({y0}/{x0})*x with lines dashtype 2 linecolor rgb 'gray' title 'time in proportion to the report'")
    script = "\n".join([
        "set terminal pngcairo size 900,620 noenhanced" if has_cairo() else "set terminal png size 900,620",
        f'set output "{output_path}"',
        "set logscale xy",
        "set format x \"%g\"",
        "set format y \"%g\"",
        'set xlabel "report size (bytes, UTF-8)"',
        'set ylabel "time per Solve (s)"',
        'set title "Scaling families, N = 250 to 4000: time against report size"',
        "set key top left",
        "set grid",
        "plot " + ", \\\n     ".join(plots),
    ])
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
    finally:
        os.unlink(data_path)


def has_cairo():
    terminals = subprocess.run(["gnuplot", "-e", "set terminal"], capture_output=True, text=True)
    return "pngcairo" in terminals.stdout + terminals.stderr


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
