#!/bin/sh
# Runs a program of the Windows build under Wine, on Wine's null graphics
# driver: no X server, and any number of programs side by side.
#   wine-run.sh BUILD_DIR PROGRAM [ARGUMENTS...]
# The Wine prefix lives in the build tree and is made once; the compiler's
# runtime libraries are found through WINEPATH.
set -e
build_dir=$1
shift
export WINEPREFIX="$build_dir/wineprefix"
# Quiet, but a module that cannot be loaded (a missing DLL, a missing
# import) says so instead of a bare exit code.
export WINEDEBUG=-all,err+module
export WINEDLLOVERRIDES="mscoree,mshtml="
runtime=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$(echo "$runtime" | tr / '\\');Z:$(echo "$pthread" | tr / '\\');Z:$(echo "$build_dir/bin" | tr / '\\')"
made="$build_dir/wineprefix.made"
(
    flock 9
    if [ ! -f "$made" ]; then
        echo "wine-run.sh: making the Wine prefix $WINEPREFIX (once, some seconds)" >&2
        log="$build_dir/wineprefix.log"
        if ! wineboot -i >"$log" 2>&1; then
            cat "$log" >&2
            exit 1
        fi
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
        wineserver -w
        touch "$made"
    fi
) 9>"$build_dir/wineprefix.lock"
exec wine "$@"
