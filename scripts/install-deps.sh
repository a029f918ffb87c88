#!/usr/bin/env bash
# Installs the Debian packages that Vessaro builds and tests with; only the missing ones.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config python3
  clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev zlib1g-dev
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  qt6-base-dev libqt6opengl6-dev libqt6svg6
  libcurl4-openssl-dev
  xvfb xauth fonts-ipafont-gothic qt6-translations-l10n
  emscripten node-pako chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# Through env: sudo does not pass the caller's environment on.
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
