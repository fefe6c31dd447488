#!/bin/sh
# Builds and runs every test: the host suite on the platform stand-ins and
# the same suite built for 32-bit Windows, under Wine.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
for preset in host windows; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== all tests passed"
