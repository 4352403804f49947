#!/usr/bin/env bash
# Fails, naming the files, where a C++ source differs from what .clang-format
# makes of it. Usage: check_format.sh <repository root> [clang-format program]
set -uo pipefail
root="$1"
formatter="${2:-clang-format}"
cd "$root" || exit 2
mapfile -d '' files < <(find rezi sitecore trevalin varnelo sorvane bench fuzz testing \
    \( -name '*.cpp' -o -name '*.h' \) -not -path '*/corpus/*' -print0 | sort -z)
report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1)
status=$?
if [ $status -ne 0 ]; then
  grep -oE '^[^:]+\.(cpp|h):' <<<"$report" | sort -u | sed 's/:$//; s/^/not formatted as .clang-format says: /'
  [ -n "$report" ] || echo "$formatter failed"
fi
echo "${#files[@]} files checked"
exit $((status != 0))
