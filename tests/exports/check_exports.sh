#!/bin/sh
# Fails when the library exports a symbol outside its one class, or misses a
# member of the class that is listed in the expected file.
#   check_exports.sh LIBRARY EXPECTED
set -eu
library=$1
expected=$2
case "$library" in
*.dll)
    # The export name table of the PE file: "[ordinal] name" lines.
    names=$(i686-w64-mingw32-objdump -p "$library" |
        sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
    filt="i686-w64-mingw32-c++filt -n"
    ;;
*)
    names=$(nm -D --defined-only "$library" | awk '{print $3}')
    filt=c++filt
    ;;
esac
exported=$(printf '%s\n' "$names" | grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | $filt | sort -u)
status=0
strangers=$(printf '%s\n' "$exported" | grep -v 'IHTMLHelpWindow' || true)
if [ -n "$strangers" ]; then
    echo "exported beyond IHTMLHelpWindow:"
    printf '  %s\n' "$strangers"
    status=1
fi
missing=$(grep -v '^#' "$expected" | grep -v '^$' | while IFS= read -r member; do
    printf '%s\n' "$exported" | grep -q -x -F -- "$member" || printf '%s\n' "$member"
done)
if [ -n "$missing" ]; then
    echo "not exported:"
    printf '  %s\n' "$missing"
    echo "exported:"
    printf '  %s\n' "$exported"
    status=1
fi
[ $status -eq 0 ] && echo "$(printf '%s\n' "$exported" | wc -l) exports, all of IHTMLHelpWindow"
exit $status
