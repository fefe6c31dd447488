#!/bin/sh
# Builds and runs the demo application: on the host (the default), or built
# for Windows and run under Wine with "windows".
set -eu
cd "$(dirname "$0")/.."
preset=${1:-host}
sh scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target helpdemo >/dev/null
if [ "$preset" = windows ]; then
    exec sh cmake/wine-run.sh "$PWD/build/windows" "$PWD/build/windows/bin/helpdemo.exe"
fi
exec "build/$preset/examples/helpdemo"
