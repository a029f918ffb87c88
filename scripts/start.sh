#!/usr/bin/env bash
# Installs the suite for the current user and starts the program from a build folder.
set -euo pipefail
build=${1:-build/release}
root=$(cd "$(dirname "$0")/.." && pwd)
# The installer's part: the default library and the user guide go into the
# user's data folder, so a first start finds them without asking.
"$build/installer/orv_install" "$build/library" "$root/installer/guide/Vessaro.html"
exec "$build/shell/vessaro" "${@:2}"
