#!/bin/sh
# Runs a program of the Windows build under Wine, on Wine's null graphics
# driver: no X server, and any number of programs side by side.
#   wine-run.sh BUILD_DIR PROGRAM [ARGUMENTS...]
# The Wine prefix lives in the build tree and is made once (wine-prefix.sh);
# the compiler's runtime libraries are found through WINEPATH.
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
sh "$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
exec wine "$@"
