#!/bin/sh
# Builds the application in this folder outside the project, as its users
# build theirs, and runs it: against the package that `cmake --install`
# installs from the preset's build (moved to another folder first, since the
# installed tree must not depend on where it lies), then with the project's
# sources fetched into its own build. Fails loudly when anything on the way
# fails or when the help engine does not hear what the application asked.
#   run.sh host|windows
set -eu
platform=${1:?"usage: run.sh host|windows"}
case "$platform" in
host | windows) ;;
*) echo "run.sh: no platform $platform (host or windows)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
work="$root/build/consumer-$platform"
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "consumer ($platform): FAILED: $*" >&2
    exit 1
}

# Runs a step quietly; shows what it said when it fails.
quiet() {
    "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log"; fail "$*"; }
}

# The README's snippets are the application's sources, as written there.
for snippet in app.cpp app.rc; do
    sed 's/^./    &/' "tests/consumer/$snippet" | tr '\n' '\001' >"$work/snippet"
    tr '\n' '\001' <README.md | grep -q -F -f "$work/snippet" || fail "README.md does not show tests/consumer/$snippet"
done

quiet cmake --preset "$platform"
quiet cmake --build --preset "$platform" --target KORHLPDN
quiet cmake --install "build/$platform" --prefix "$work/installed"
mv "$work/installed" "$work/prefix"
prefix="$work/prefix"

# No path of the build machine in the package or in the libraries' run paths.
if grep -r -l -F "$root" "$prefix/lib/cmake" "$prefix/include"; then
    fail "the installed package names the build tree"
fi
if [ "$platform" = host ]; then
    for library in "$prefix"/lib/*.so; do
        readelf -h "$library" >/dev/null 2>&1 || continue  # the linker's name script
        runpath=$(readelf -d "$library" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
        # shellcheck disable=SC2016 # the run path's own text
        [ "$runpath" = '$ORIGIN' ] || fail "$library has the run path '$runpath'"
    done
else
    # Every DLL of the project carries the package's version.
    version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$prefix/lib/cmake/KORHLPDN/KORHLPDNConfigVersion.cmake")
    numbers=$(echo "$version" | sed "s/\./, /g")
    for dll in KORHLPDN BCL KORHELP1; do
        info=$(i686-w64-mingw32-windres -i "$prefix/bin/$dll.dll" -O rc 2>/dev/null) || fail "no resources in $dll.dll"
        echo "$info" | grep -q "FILEVERSION $numbers, 0$" || fail "$dll.dll does not carry version $version"
        echo "$info" | grep -q "VALUE \"ProductVersion\", \"$version\"" || fail "$dll.dll does not name version $version"
    done
fi

configure() {
    if [ "$platform" = windows ]; then
        set -- "$@" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
    fi
    quiet cmake -G Ninja "$@"
}

run_app() {
    build=$1
    output="$build/app.out"
    if [ "$platform" = host ]; then
        # From another folder: the program finds its libraries by its run path.
        (cd / && "$build/app") >"$output" 2>&1 || { cat "$output"; fail "$build/app"; }
    else
        # Under Wine on its null graphics driver, with only the DLLs copied
        # beside the program: no search path.
        export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        unset WINEPATH
        sh "$root/cmake/wine-prefix.sh" "$WINEPREFIX" || fail "no Wine prefix in $WINEPREFIX"
        (cd / && wine "$build/app.exe") >"$output" 2>&1 || { cat "$output"; fail "$build/app.exe"; }
        wineserver -k || true
    fi
    cat "$output"
    grep -q '^consumer: the help engine heard what the application asked for' "$output" || fail "no verdict from $build"
}

echo "-- against the installed package, moved to $prefix"
configure -S tests/consumer -B "$work/package" -DCMAKE_PREFIX_PATH="$prefix"
quiet cmake --build "$work/package"
run_app "$work/package"

echo "-- with the project's sources in its own build"
configure -S tests/consumer -B "$work/sources" -DCONSUMER_KORHLPDN_SOURCE="$root"
quiet cmake --build "$work/sources"
run_app "$work/sources"

echo "consumer ($platform): passed"
