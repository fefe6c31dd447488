#!/bin/sh
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) and runs each
# for a bounded time on a fresh copy of its seed corpus in the build tree,
# so that the committed seeds stay as they are. Fails when a target finds a
# crash, a leak, a timeout or a broken property; what it found is kept in
# build/fuzz/artifacts/.
#
# FUZZ_SECONDS sets each target's time (default 30).
set -eu
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
build=build/fuzz

sh scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p "$build/artifacts"
status=0
started=$(date +%s)
for target in fuzz_table fuzz_edition fuzz_helpkey; do
    corpus="$build/corpus/$target"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp fuzz/corpus/$target/* "$corpus/"
    set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-"
    if [ -f "fuzz/$target.dict" ]; then
        set -- "$@" -dict="fuzz/$target.dict"
    fi
    log="$build/$target.log"
    echo "== $target"
    if "$build/fuzz/$target" "$@" "$corpus" >"$log" 2>&1; then
        grep -E '^Done [0-9]+ runs' "$log" || true
    else
        status=1
        echo "$target FAILED; its output is in $log:"
        tail -n 40 "$log"
    fi
done
echo "== fuzz: $(($(date +%s) - started)) s of fuzzing"
exit $status
