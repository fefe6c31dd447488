#!/bin/sh
# Runs the timings and prints each figure as a multiple of one bare
# SendMessageA of the same run.
#   sh scripts/bench.sh [ARGUMENTS...]   the host release preset's benchmarks;
#                                        arguments go to korhlpdn_bench, e.g.
#                                        --benchmark_filter=TableLoad
#   sh scripts/bench.sh windows          the Windows release preset's timing
#                                        program, under Wine
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" = windows ]; then
    sh scripts/setup.sh windows
    cmake --preset windows-release
    cmake --build --preset windows-release --target wintiming
    build="$(pwd)/build/windows-release"
    exec sh cmake/wine-run.sh "$build" "$build/bin/wintiming.exe"
fi
sh scripts/setup.sh bench
cmake --preset release
cmake --build --preset release --target korhlpdn_bench
report=build/release/bench.json
# Medians of repeated runs: single runs on a shared machine wander.
build/release/bench/korhlpdn_bench --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
    --benchmark_report_aggregates_only=true --benchmark_out="$report" --benchmark_out_format=json "$@"
echo
python3 bench/ratios.py "$report"
