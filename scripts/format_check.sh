#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from what .clang-format makes of it.
# `scripts/format_check.sh --fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
differ=()
for file in "${files[@]}"; do
    clang-format "$file" | cmp -s - "$file" || differ+=("$file")
done
if [ ${#differ[@]} -ne 0 ]; then
    printf 'not formatted: %s\n' "${differ[@]}" >&2
    echo "run scripts/format_check.sh --fix" >&2
    exit 1
fi
echo "formatting checked: ${#files[@]} files"
