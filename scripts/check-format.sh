#!/usr/bin/env bash
# Checks that C++ sources follow .clang-format: the files given, else all tracked sources. Names each file that
# `make format` would change and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
# Files per clang-format run and runs at a time: the tree is checked in a few seconds.
batch=100
jobs=4

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0

# Each run writes its findings to a file of its own, so that parallel runs do not interleave their lines.
# A finding reads "file:line:col: error: code should be clang-formatted"; xargs fails when any run does.
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n "$batch" -P "$jobs" sh -c '"$0" --dry-run -Werror --style=file "$@" >/dev/null 2>"$(mktemp -p '"$out"')"' \
    "$clang_format" || status=$?
if [ "$status" -eq 0 ]; then
  exit 0
fi
report=$(cat "$out"/*)
offenders=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u || true)
if [ -z "$offenders" ]; then
  # Not a layout finding (a missing file, a crash): show clang-format's own words.
  echo "clang-format failed: $report" >&2
  exit 1
fi
echo "Not formatted as .clang-format says (make format mends them):" >&2
echo "$offenders" | sed 's/^/  /' >&2
exit 1
