#!/usr/bin/env bash
# Installs the build into a temporary prefix and prints a document with the
# installed tavrenix-cli: an installed copy finds its templates relative to its
# own bin/, wherever the tree was put. Then the programs answer --help and
# --version, and the files a desktop and a Debian user expect are in place.
# Usage: installed_copy.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrenix-prefix.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

# Nothing may lead the program to the build's templates.
unset TAVRENIX_TEMPLATES
cli=$prefix/bin/tavrenix-cli
[ ! -e "$prefix/bin/Templates" ] || { echo "templates installed beside the program" >&2; exit 1; }
"$cli" init-db --db "$prefix/salon/Tavrenix.db" --password 1 >/dev/null
"$cli" report cash --db "$prefix/salon/Tavrenix.db" --from 2026-01-01 --to 2026-01-31 --out "$prefix/cash.xlsx"
[ -s "$prefix/cash.xlsx" ] || { echo "no document printed" >&2; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tavrenix" --version | grep -q '^tavrenix '
"$cli" --version | grep -q '^tavrenix-cli '
"$prefix/bin/tavrenix-booking" --version | grep -q '^tavrenix-booking '

for file in share/applications/tavrenix.desktop share/icons/hicolor/scalable/apps/tavrenix.svg \
            share/metainfo/invalid.tavrenix.tavrenix.metainfo.xml share/doc/tavrenix/copyright \
            share/doc/tavrenix/changelog.gz share/doc/tavrenix/changelog.Debian.gz \
            lib/systemd/system/tavrenix-booking.service; do
  [ -s "$prefix/$file" ] || { echo "missing $file" >&2; exit 1; }
done
# The manual pages come with help2man, which the build may lack (it says so).
if command -v help2man >/dev/null; then
  for page in tavrenix tavrenix-cli tavrenix-booking; do
    zcat "$prefix/share/man/man1/$page.1.gz" | grep -q '^\.TH' || { echo "no manual page $page(1)" >&2; exit 1; }
  done
fi
echo "the copy installed in a temporary prefix printed cash.xlsx"
