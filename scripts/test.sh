#!/bin/sh
# Builds and runs every test: the host suite on the platform stand-ins, the
# same suite built for 32-bit Windows under Wine, the host suite with
# AddressSanitizer and UndefinedBehaviorSanitizer, an application built
# against the installed package on both, the host suite under valgrind's
# memcheck, and bounded runs of the fuzz targets.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh
for preset in host windows sanitize; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== consumer"
sh tests/consumer/run.sh host
sh tests/consumer/run.sh windows
echo "== memcheck"
# The allocation failure tests replace the allocator, as valgrind does
# itself: they run under the sanitizers instead.
for program in build/host/tests/korhlpdn_tests build/host/tests/win32/win32_tests; do
    valgrind -q --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible "$program" --gtest_brief=1
done
echo "== fuzz"
sh scripts/fuzz.sh
echo "== all tests passed"
