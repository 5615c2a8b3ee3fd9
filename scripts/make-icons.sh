#!/usr/bin/env bash
# Renders the program's icons into resources/icons: the application icon
# from resources/icons/tavrenix.svg, and the menu icons from Debian's
# breeze-icon-theme (LGPL-3.0, see resources/icons/README.md). The PNGs are
# committed, so a build needs neither the theme nor an SVG renderer; run this
# only to change an icon. Needs librsvg2-bin and dpkg-deb.
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"

for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" tavrenix.svg -o "tavrenix-$size.png"
done

menu_icons=(
  application-exit view-calendar-day view-calendar-week package view-financial-account-cash
  view-financial-budget document-multiple office-chart-bar view-statistics view-certificate
  games-highscores view-barcode favorite view-process-own system-users view-list-details
  view-pim-contacts tag view-pim-tasks view-financial-list view-calendar configure help-about
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download breeze-icon-theme >/dev/null && dpkg-deb -x breeze-icon-theme_*.deb root)
theme="$work/root/usr/share/icons/breeze/actions"
rm -f menu/*.png
for name in "${menu_icons[@]}"; do
  rsvg-convert -w 16 -h 16 "$theme/16/$name.svg" -o "menu/$name.png" 2>/dev/null \
    || rsvg-convert -w 16 -h 16 "$theme/22/$name.svg" -o "menu/$name.png"
  rsvg-convert -w 32 -h 32 "$theme/22/$name.svg" -o "menu/$name@2x.png"
done
