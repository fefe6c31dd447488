#!/bin/sh
# Installs what a fresh Debian machine lacks for the named tasks, from
# Debian's packages only:
#   setup.sh [host] [windows] [sanitize] [memcheck] [fuzz] [bench]
# host: build and test on the host (and run the demo); windows: build for
# Windows and run under Wine; sanitize: the host suite with the sanitizers;
# memcheck: the host suite under valgrind; fuzz: the fuzz targets; bench:
# the benchmarks. No name: all of them.
set -eu
[ $# -gt 0 ] || set -- host windows sanitize memcheck fuzz bench

# Every build compiles the demo's resource script with windres.
packages="cmake ninja-build binutils-mingw-w64-i686"
for need in "$@"; do
    case $need in
    host | sanitize) packages="$packages g++ googletest" ;;
    memcheck) packages="$packages g++ googletest valgrind" ;;
    windows) packages="$packages g++-mingw-w64-i686 googletest wine wine32:i386" ;;
    fuzz) packages="$packages clang libclang-rt-14-dev" ;;
    bench) packages="$packages g++ libbenchmark-dev python3" ;;
    *)
        echo "setup.sh: unknown task '$need' (host, windows, sanitize, memcheck, fuzz, bench)" >&2
        exit 2
        ;;
    esac
done

missing=""
for package in $packages; do
    case " $missing " in
    *" $package "*) continue ;;
    esac
    dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "installing:$missing"
case "$missing " in
*":i386 "*) $sudo dpkg --add-architecture i386 ;;
esac
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
