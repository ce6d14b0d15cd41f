#!/usr/bin/python3
"""Differential check: sorn-cli --jsonl against the reference model sorn_oracle.py.

    compare.py --cli PATH/sorn-cli [--seed N] [--count N] [--near 0.2] [--file EQUATIONS.txt] [--show 5]

Every equation is sent twice (ShowOptionalSigns false and true) through one sorn-cli process, and
through the model; Kind, Text and every report line are compared.  Prints, per shape, how many
equations agreed, then each distinct discrepancy (grouped by the first differing line, with the
shortest equation of the group first).  Exit status 1 when anything differs.
"""

import argparse
import collections
import json
import re
import subprocess
import sys

import generate
import sorn_oracle


def first_difference(engine, oracle):
    if engine["Kind"] != oracle["Kind"]:
        return "Kind", engine["Kind"] + " " + engine["Text"], oracle["Kind"] + " " + oracle["Text"]
    if engine["Text"] != oracle["Text"]:
        return "Text", engine["Text"], oracle["Text"]
    a, b = engine["ReportLines"], oracle["ReportLines"]
    for k in range(max(len(a), len(b))):
        la = a[k] if k < len(a) else "<none>"
        lb = b[k] if k < len(b) else "<none>"
        if la != lb:
            return "line %d" % (k + 1), la, lb
    return None


def signature(where, engine_line, oracle_line):
    """A rough class of a difference: the place with digits and terms blurred."""
    label = re.sub(r"\d+(\.\d+)?", "N", where if not where.startswith("line") else "")
    left = engine_line.split(":")[0] if engine_line.startswith("Mengde") else ""
    return label + "|" + left + "|" + re.sub(r"[0-9.]+", "N", engine_line)[:40] + "|" + re.sub(r"[0-9.]+", "N", oracle_line)[:40]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--near", type=float, default=0.2)
    ap.add_argument("--file", help="equations, one a line, instead of generated ones")
    ap.add_argument("--show", type=int, default=3, help="examples shown per discrepancy class")
    ap.add_argument("--fine", action="store_true",
                    help="shapes by the whole layer path (default: by the outermost x layer and depth)")
    args = ap.parse_args()

    if args.file:
        with open(args.file, encoding="utf-8") as f:
            cases = [(line.rstrip("\n"), "file") for line in f if line.strip()]
    else:
        cases = generate.generate(args.seed, args.count, args.near)

    requests = []
    for eq, _ in cases:
        for signs in (False, True):
            requests.append(json.dumps({"Text": eq, "ShowOptionalSigns": signs}, ensure_ascii=False))
    proc = subprocess.run([args.cli, "--jsonl"], input="\n".join(requests) + "\n", capture_output=True,
                          text=True, encoding="utf-8")
    answers = [json.loads(line) for line in proc.stdout.splitlines()]
    if len(answers) != len(requests):
        print("sorn-cli gave %d answers for %d requests (status %d): %s" % (
            len(answers), len(requests), proc.returncode, proc.stderr[:500]))
        return 2

    per_shape = collections.defaultdict(lambda: collections.Counter())
    outcome_kinds = collections.Counter()
    classes = collections.OrderedDict()
    for k, (eq, label) in enumerate(cases):
        outcome = "agree"
        for signs in (False, True):
            engine = answers[2 * k + int(signs)]
            try:
                kind, text, lines = sorn_oracle.solve(eq, signs)
            except sorn_oracle.Unmodelled as u:
                outcome = "unmodelled (%s)" % u
                break
            except Exception as e:  # a fault of the model itself
                outcome = "model error"
                classes.setdefault("MODEL ERROR " + type(e).__name__ + ": " + str(e)[:60], []).append(
                    (eq, signs, "", "", ""))
                break
            oracle = {"Kind": kind, "Text": text, "ReportLines": lines}
            diff = first_difference(engine, oracle)
            if diff:
                outcome = "differ"
                classes.setdefault(signature(*diff), []).append((eq, signs) + diff)
                break
            if not signs:
                outcome_kinds[kind] += 1
        if not args.fine and label.startswith("valid:"):
            path = label[6:].replace("+dbl", "")
            kinds = path.split(">")
            depth = 0 if path == "x" else len(kinds)
            label = "valid:%s depth %s%s" % (kinds[0], depth if depth < 5 else "5+",
                                             " +dbl" if label.endswith("+dbl") else "")
        per_shape[label][outcome] += 1

    print("Equations: %d (each with ShowOptionalSigns false and true); outcomes where agreed: %s" % (
        len(cases), dict(outcome_kinds)))
    print("\nPer shape (agree / differ / unmodelled):")
    for label in sorted(per_shape):
        c = per_shape[label]
        unm = sum(v for key, v in c.items() if key.startswith("unmodelled"))
        print("  %-40s %6d %6d %6d" % (label, c["agree"], c["differ"], unm))
    unmodelled = collections.Counter()
    for c in per_shape.values():
        for key, v in c.items():
            if key.startswith("unmodelled"):
                unmodelled[key] += v
    if unmodelled:
        print("\nNot compared (shapes whose forming is one of the project's choices that the model does not form):")
        for key, v in unmodelled.most_common():
            print("  %5d %s" % (v, key))
    if classes:
        print("\nDiscrepancies: %d classes" % len(classes))
        for sig, hits in classes.items():
            hits.sort(key=lambda h: len(h[0]))
            print("\n== %d equations; class %s" % (len(hits), sig))
            for eq, signs, where, e_line, o_line in hits[: args.show]:
                print("  %s  (ShowOptionalSigns=%s) at %s" % (eq, signs, where))
                print("     engine: %s" % e_line)
                print("     model:  %s" % o_line)
    total_diff = sum(c["differ"] for c in per_shape.values())
    print("\nAgreed: %d, differed: %d, not compared: %d" % (
        sum(c["agree"] for c in per_shape.values()), total_diff, sum(unmodelled.values())))
    return 1 if classes else 0


if __name__ == "__main__":
    sys.exit(main())
