#!/bin/sh
# Builds and runs every test, a stage at a time: the host suite on the
# platform stand-ins, the same suite built for 32-bit Windows under Wine, the
# host suite with AddressSanitizer and UndefinedBehaviorSanitizer, an
# application built against the installed package on both platforms, the
# host suite under valgrind's memcheck, and bounded runs of the fuzz targets
# (FUZZ_SECONDS each, default 30). A failing stage does not stop the ones
# after it; the last lines say how each stage went, and the exit status is 1
# when any failed.
set -u
cd "$(dirname "$0")/.."

summary=""
failed=0
stop=""  # why the stages left are not run, once one must not go on
trap 'stop="interrupted"' INT TERM

# stage NAME COMMAND...: runs one stage and notes how it went.
stage() {
    name=$1
    shift
    if [ -n "$stop" ]; then
        result="not run ($stop)"
    else
        echo "== $name"
        started=$(date +%s)
        if "$@"; then
            result=passed
        elif [ -n "$stop" ]; then
            result=interrupted
        else
            result=failed
        fi
        [ "$result" = passed ] || failed=1
        result="$result ($(($(date +%s) - started)) s)"
        echo "== $name: $result"
    fi
    summary="$summary
$(printf '   %-10s %s' "$name" "$result")"
}

# suite PRESET [TEST_PRESET]: configures and builds a preset, then runs its
# tests (or those of the test preset named).
suite() {
    cmake --preset "$1" && cmake --build --preset "$1" && ctest --preset "${2:-$1}"
}

# consumer: an application outside the project, built against the package
# that each platform's build installs, and run.
consumer() {
    sh tests/consumer/run.sh host && sh tests/consumer/run.sh windows
}

stage setup sh scripts/setup.sh host windows sanitize memcheck fuzz
[ "${result%% *}" = passed ] || stop="${stop:-setup failed}"
stage host suite host
stage windows suite windows
stage sanitize suite sanitize
stage consumer consumer
stage memcheck suite host memcheck
stage fuzz sh scripts/fuzz.sh

echo
echo "== stages:$summary"
[ "$stop" != interrupted ] || exit 130
[ -z "$stop" ] || failed=1
exit $failed
