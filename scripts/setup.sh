#!/bin/sh
# Installs what a fresh Debian machine lacks for building and testing, from
# Debian's packages only.
set -eu
packages="cmake ninja-build g++ clang libclang-rt-14-dev googletest libbenchmark-dev valgrind python3
g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth locales"
missing=""
for package in $packages; do
    dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if [ -n "$missing" ]; then
    echo "installing:$missing"
    $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
# A Japanese locale, in which Wine's ANSI code page is the double-byte 932:
# the Windows tests of the edition check run in it as well.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "making the locale ja_JP.UTF-8"
    $sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
