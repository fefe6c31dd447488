#!/bin/sh
# Builds and runs the demo application: on the host (the default), or built
# for Windows and run under Wine with "windows". The build is quiet when it
# succeeds; when it fails, its output is shown.
set -eu
cd "$(dirname "$0")/.."
preset=${1:-host}
case $preset in
host | windows) ;;
*)
    echo "usage: sh scripts/example.sh [host|windows]" >&2
    exit 2
    ;;
esac
sh scripts/setup.sh "$preset"

mkdir -p build
log="build/example-$preset.log"
quietly() {
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
}
quietly cmake --preset "$preset"
quietly cmake --build --preset "$preset" --target helpdemo

if [ "$preset" = windows ]; then
    exec sh cmake/wine-run.sh "$PWD/build/windows" "$PWD/build/windows/bin/helpdemo.exe"
fi
exec "build/$preset/examples/helpdemo"
