#!/bin/sh
# Runs a program of the Windows build under Wine on a virtual X display.
#   wine-run.sh BUILD_DIR PROGRAM [ARGUMENTS...]
# The Wine prefix lives in the build tree and is made once; the compiler's
# runtime libraries are found through WINEPATH.
set -e
build_dir=$1
shift
export WINEPREFIX="$build_dir/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
runtime=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$(echo "$runtime" | tr / '\\');Z:$(echo "$pthread" | tr / '\\');Z:$(echo "$build_dir/bin" | tr / '\\')"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w || true
    fi
) 9>"$build_dir/wineprefix.lock"
exec xvfb-run -a -s "-screen 0 800x600x24" wine "$@"
