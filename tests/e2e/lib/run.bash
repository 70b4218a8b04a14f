# Sourced by the headless whole-program tests after they set $program and
# $source_dir: sets $object (the octahedron that ships), $check (the picture
# checker), $work (a fresh folder, removed at exit) and $failures (0), gives
# fail MESSAGE, which prints it and counts it, and finish NAME, which ends the
# test with status 1 after any failure and says NAME passed otherwise.
object="$source_dir/data/octahedron.asc"
check="$source_dir/tests/e2e/picture_check.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "$1: all passed"
    exit 0
}
