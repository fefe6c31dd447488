#!/bin/sh
# Runs one fuzz target for a bounded time on a fresh copy of its seed corpus
# in the build tree, so that the committed seeds stay as they are. Fails
# when the target finds a crash, a leak, a timeout or a broken property;
# what it found is kept in WORK/artifacts/. The fuzzer's own output goes to
# WORK/TARGET.log; a line every few seconds says how far it is.
#   run.sh PROGRAM SEEDS WORK SECONDS [DICTIONARY]
set -eu
program=$1
seeds=$2
work=$3
seconds=$4
dictionary=${5:-}
name=$(basename "$program")

corpus="$work/corpus/$name"
rm -rf "$corpus"
mkdir -p "$corpus" "$work/artifacts"
cp "$seeds"/* "$corpus/"
log="$work/$name.log"
set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$name-"
if [ -n "$dictionary" ]; then
    set -- "$@" -dict="$dictionary"
fi

started=$(date +%s)
(
    # The sleep holds no output of ours, so that nobody waits for it once
    # this loop is stopped.
    while sleep 5 </dev/null >/dev/null 2>&1; do
        echo "$name: $(($(date +%s) - started)) s of $seconds, $(grep '^#' "$log" | tail -n 1 |
            sed -n 's/^#\([0-9]*\).*\(cov: [0-9]*\).*\(corp: [^ ]*\).*\(exec\/s: [0-9]*\).*/\1 runs, \2, \3, \4/p')"
    done
) &
heartbeat=$!
status=0
"$program" "$@" "$corpus" >"$log" 2>&1 || status=$?
kill "$heartbeat" 2>/dev/null || true

if [ "$status" -eq 0 ]; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$log" || echo "done")"
else
    echo "$name FAILED (exit $status); its output is in $log:"
    tail -n 40 "$log"
fi
exit "$status"
