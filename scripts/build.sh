#!/bin/sh
# Builds the library, its platform and its tests for the host and for
# 32-bit Windows.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
for preset in host windows; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
done
