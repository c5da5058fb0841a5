#!/usr/bin/env bash
# Fails when clang-tidy finds anything under .clang-tidy's checks in a C++ file of the tree.
# Runs over every file that a configured build folder compiles (its compile_commands.json),
# one clang-tidy per core. Usage: scripts/check-tidy.sh [BUILD_DIR [FILE_REGEX]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
folders='(bench|cloud|cmake|console|platform|registry|resources|tests)'
files=${2:-"^$top/$folders/"}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "No $build/compile_commands.json: configure that build first (scripts/setup.sh $build)." >&2
    exit 1
fi
if ! run-clang-tidy -p "$build" -j "${TIDY_JOBS:-$(nproc)}" -quiet -header-filter "^$top/$folders/" "$files" >"$build/tidy.log" 2>&1; then
    # The findings without the commands and counts that run-clang-tidy prints around them.
    sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" |
        grep -v -E '^(clang-tidy|[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter)' >&2
    echo "Tidy: findings above (the whole output is in $build/tidy.log)." >&2
    exit 1
fi
echo "Tidy: no findings."
