#!/bin/sh
# Makes a Wine prefix once, on Wine's null graphics driver: no X server, and
# any number of programs side by side. Callers running at the same time
# wait for the first to finish it.
#   wine-prefix.sh PREFIX
# Beside the prefix: PREFIX.made once it is whole, PREFIX.log of its making.
set -e
prefix=$1
(
    flock 9
    if [ ! -f "$prefix.made" ]; then
        echo "wine-prefix.sh: making the Wine prefix $prefix (once, some seconds)" >&2
        if ! WINEPREFIX="$prefix" wineboot -i >"$prefix.log" 2>&1; then
            cat "$prefix.log" >&2
            exit 1
        fi
        WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
        WINEPREFIX="$prefix" wineserver -w
        touch "$prefix.made"
    fi
) 9>"$prefix.lock"
