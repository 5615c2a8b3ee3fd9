#!/usr/bin/env bash
# Installs, builds, makes the demo database in demo/ (once) and starts the
# program on it. The demo logs in as "Администратор" with the password 1234.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DTAVRENIX_TESTS=OFF
mkdir -p demo
if [ ! -f demo/Tavrenix.db ]; then
  build/bin/tavrenix-cli demo-data --db demo/Tavrenix.db --admin "Администратор" --password 1234
fi
# A settings file beside the program makes it a portable install on demo/.
printf '[BD]\nPathBD=%s\n' "$(pwd)/demo" > build/bin/Tavrenix.ini
exec build/bin/tavrenix
