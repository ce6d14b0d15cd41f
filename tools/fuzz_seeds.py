#!/usr/bin/env python3
"""Writes the fuzz seed corpora: one file per equation and flag, in each target's input format.

usage: fuzz_seeds.py EQUATIONS... SOLVE_DIR JSONL_DIR
  solve: one byte (bit 0 = ShowOptionalSigns), then the text as UTF-16LE code units
  jsonl: the request as one JSON line
"""
import json
import pathlib
import sys

*sources, solve_dir, jsonl_dir = sys.argv[1:]
solve_dir, jsonl_dir = pathlib.Path(solve_dir), pathlib.Path(jsonl_dir)
n = 0
for source in sources:
    for line in pathlib.Path(source).read_text(encoding="utf-8").splitlines():
        for flag in (0, 1):
            (solve_dir / f"seed{n}").write_bytes(bytes([flag]) + line.encode("utf-16-le"))
            request = {"Text": line, "ShowOptionalSigns": bool(flag)}
            (jsonl_dir / f"seed{n}").write_text(json.dumps(request, ensure_ascii=False) + "\n", encoding="utf-8")
            n += 1
print(f"fuzz seeds: {n} per target")
