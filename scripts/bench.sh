#!/bin/sh
# Builds the release preset, runs the benchmarks and prints each figure as a
# multiple of one bare SendMessageA of the same run. Extra arguments go to
# korhlpdn_bench, e.g. --benchmark_filter=TableLoad.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh bench
cmake --preset release
cmake --build --preset release --target korhlpdn_bench
report=build/release/bench.json
# Medians of repeated runs: single runs on a shared machine wander.
build/release/bench/korhlpdn_bench --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
    --benchmark_report_aggregates_only=true --benchmark_out="$report" --benchmark_out_format=json "$@"
echo
python3 bench/ratios.py "$report"
