#!/usr/bin/env python3
"""Prints the tables of bench/README.md from the results of bench/run.sh.

Usage: bench/summarize.py RESULTS_DIR
Each family size was run several times; its time is the best of the repetitions, the run least disturbed by other
processes on the machine.
"""
import json
import re
import sys
from collections import defaultdict


def best_runs(path):
    """The fastest repetition of each benchmark, by name."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    best = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration":
            continue
        name = run.get("run_name", run["name"])
        if name not in best or run["real_time"] < best[name]["real_time"]:
            best[name] = run
    return best


def seconds(run):
    return run["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]


def main(results):
    typical = best_runs(f"{results}/solve_bench.json")
    families = best_runs(f"{results}/families.json")

    print("Typical equations (bench/data/equations.sorn.txt, 200 equations):\n")
    for mode in (0, 1):
        run = typical[f"BM_SolveCorpus/optional_signs:{mode}"]
        print(f"- mean time per Solve over the corpus, ShowOptionalSigns={bool(mode)}: {seconds(run) * 1e9:.0f} ns")
    median = next(run for name, run in typical.items() if name.startswith("BM_SolveCorpusMedian"))
    print(f"- per equation, best of its runs, both modes: median {median['median_ns']:.0f} ns, "
          f"90th percentile {median['p90_ns']:.0f} ns, slowest {median['max_ns']:.0f} ns\n")

    table = defaultdict(dict)
    for name, run in families.items():
        match = re.fullmatch(r"BM_Family<(\w+)>/(\d+)", name)
        if match:
            table[match.group(1)][int(match.group(2))] = run
    print("| family | N | time | report bytes | ns per report byte |")
    print("|---|---:|---:|---:|---:|")
    ratios = {}
    for family, sizes in table.items():
        for n in sorted(sizes):
            run = sizes[n]
            per_byte = seconds(run) * 1e9 / run["report_bytes"]
            print(f"| {family} | {n} | {seconds(run) * 1e3:.3f} ms | {run['report_bytes']:.0f} | {per_byte:.2f} |")
        if 500 in sizes and 4000 in sizes:
            at = lambda n: seconds(sizes[n]) / sizes[n]["report_bytes"]
            ratios[family] = at(4000) / at(500)
    print("\nTime per report byte at N = 4000 over N = 500:\n")
    for family, ratio in ratios.items():
        print(f"- {family}: {ratio:.2f} ({'within' if ratio <= 1.5 else 'above'} 1.5)")

    large = {name: run for name, run in typical.items() if name.startswith("BM_LargeInput")}
    if large:
        print("\n| large input | time |")
        print("|---|---:|")
        for name, run in large.items():
            print(f"| {name[len('BM_LargeInput<'):].replace('>/', ', ')} | {seconds(run) * 1e3:.3f} ms |")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
