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
japanese=""
for need in "$@"; do
    case $need in
    host | sanitize) packages="$packages g++ googletest" ;;
    memcheck) packages="$packages g++ googletest valgrind" ;;
    windows)
        packages="$packages g++-mingw-w64-i686 googletest wine wine32:i386 locales"
        japanese=yes
        ;;
    fuzz) packages="$packages clang libclang-rt-dev" ;;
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
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if [ -n "$missing" ]; then
    echo "installing:$missing"
    case "$missing " in
    *":i386 "*) $sudo dpkg --add-architecture i386 ;;
    esac
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
# A Japanese locale, in which Wine's ANSI code page is the double-byte 932:
# the Windows tests of the edition check run in it as well.
if [ -n "$japanese" ] && ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "making the locale ja_JP.UTF-8"
    $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
