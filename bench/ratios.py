#!/usr/bin/env python3
"""Prints each figure of a korhlpdn_bench JSON report as a multiple of the
bare SendMessageA of the same run; for the table benchmarks the cost per
entry and the ratio of 10,000 entries to 1,000.

Usage: ratios.py REPORT.json
"""
import json
import sys

BASELINE = "BM_SendMessageBaseline"
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def figures(report):
    """Wall time in ns per benchmark: the median of repeated runs when the
    report has one, else the single run."""
    medians, singles, errors = {}, {}, []
    for run in report["benchmarks"]:
        name = run.get("run_name", run["name"])
        if run.get("error_occurred"):
            errors.append((name, run.get("error_message", "")))
            continue
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[name] = run
            continue  # mean, stddev, complexity fits: not times per iteration
        singles.setdefault(name, run)
    runs = {**singles, **medians}
    order = [name for name in dict.fromkeys(r.get("run_name", r["name"]) for r in report["benchmarks"]) if name in runs]
    return [(name, runs[name]["real_time"] * TO_NS[runs[name]["time_unit"]], runs[name]) for name in order], errors


def print_growth(rows, baseline):
    """Per entry, for each benchmark sized by entries: its cost per entry
    and what 10,000 entries cost as a multiple of 1,000 (linear is 10)."""
    families = {}
    for name, ns, run in rows:
        if "entries" not in run:
            continue
        family = "/".join(part for part in name.split("/") if not part.startswith("entries:"))
        families.setdefault(family, []).append((int(run["entries"]), ns))
    for family, sized in families.items():
        print(f"\n{family}: per entry")
        print(f"{'entries':>8}  {'ns/entry':>10}  {'x baseline':>10}")
        for entries, ns in sorted(sized):
            print(f"{entries:>8}  {ns / entries:>10.1f}  {ns / entries / baseline:>10.2f}")
        by_size = dict(sized)
        if 1000 in by_size and 10000 in by_size:
            print(f"10,000 / 1,000 entries: {by_size[10000] / by_size[1000]:.1f}x")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        report = json.load(f)
    rows, errors = figures(report)
    for name, message in errors:
        print(f"ERROR {name}: {message}", file=sys.stderr)
    baseline = dict((name, ns) for name, ns, _ in rows).get(BASELINE)
    if not baseline:
        sys.exit(f"no {BASELINE} in the report")

    width = max(len(name) for name, _, _ in rows)
    print(f"{'benchmark':<{width}}  {'ns':>12}  {'x baseline':>12}")
    for name, ns, _ in rows:
        print(f"{name:<{width}}  {ns:>12.1f}  {ns / baseline:>12.2f}")

    print_growth(rows, baseline)
    if errors:
        sys.exit(1)


if __name__ == "__main__":
    main()
