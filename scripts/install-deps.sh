#!/usr/bin/env bash
# Installs the Debian 12 packages Tavrenix builds, runs and tests with.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-httpserver-dev qt6-websockets-dev libqt6sql6-sqlite libsqlite3-dev qt6-translations-l10n
  libqt6sql6-psql libpq-dev postgresql
  libzip-dev libpugixml-dev libsodium-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  help2man
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
