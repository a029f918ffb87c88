#!/usr/bin/env bash
# Starts the program from a build folder; says so plainly while there is none yet.
set -euo pipefail
build=${1:-build/release}
# The installer's part: a first start finds the generated library without asking.
"$build/installer/orv_install" "$build/library"
if [ -x "$build/shell/vessaro" ]; then
  exec "$build/shell/vessaro" "${@:2}"
fi
echo "Vessaro: the libraries are built in $build, but there is no program yet."
