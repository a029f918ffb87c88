#!/usr/bin/env bash
# Runs the layer check and the tests of every test program rebuilt since the
# last run that passed (all of them the first time).
#   check-changed.sh <build folder> <jobs>
set -euo pipefail
build=$1
jobs=$2
stamp=$build/check.stamp
newer=()
[ -e "$stamp" ] && newer=(-newer "$stamp")
labels=layers
while read -r program; do
  labels+="|$(basename "$program")"
done < <(find "$build" -type f -name '*_tests' -perm -u+x "${newer[@]}" | sort)
started=$(mktemp)
trap 'rm -f "$started"' EXIT
echo "Testing: ${labels//|/ }"
# Whole programs only: CTest need not list their cases first.
VESSARO_LIST_CASES=0 ctest --test-dir "$build" --output-on-failure -j "$jobs" -L "^($labels)\$"
mv "$started" "$stamp"
