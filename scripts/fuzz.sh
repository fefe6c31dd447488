#!/bin/sh
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) and runs each
# for a bounded time, side by side, as the tests of the fuzz preset. Fails
# when a target finds a crash, a leak, a timeout or a broken property; what
# it found is kept in build/fuzz/artifacts/, the fuzzer's output in
# build/fuzz/TARGET.log.
#
# FUZZ_SECONDS sets each target's time (default 30).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh fuzz
cmake --preset fuzz -DKOR_FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
cmake --build --preset fuzz
ctest --preset fuzz
