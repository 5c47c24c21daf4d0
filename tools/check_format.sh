#!/usr/bin/env bash
# Fails, naming the files and the first differences, when a tracked C or C++ source is not
# formatted as .clang-format says. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-clang-format}
command -v "$formatter" > /dev/null || { echo "$formatter is missing: run tools/install_dependencies.sh" >&2; exit 1; }
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t sources < <(git ls-files -- '*.c' '*.cpp' '*.h')
else
  mapfile -t sources < <(find . -path ./build -prune -o -path './build-*' -prune -o -path '*/node_modules' -prune \
    -o \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
[ ${#sources[@]} -gt 0 ] || { echo "no sources found" >&2; exit 1; }
"$formatter" --dry-run -Werror --ferror-limit=3 "${sources[@]}"
echo "${#sources[@]} sources formatted as .clang-format says"
