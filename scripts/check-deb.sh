#!/usr/bin/env bash
# Checks the .deb on a clean Debian 12: makes a minimal Debian 12 root with
# debootstrap (once), installs the package there with apt, which must find
# every dependency, and then, as a plain user of that root: makes a demo
# salon, prints a report, a client's statement and a cash order with
# tavrenix-cli (any refusal fails the check), reads `man tavrenix-cli`, and
# starts the program by its desktop entry's command under Xvfb, logs in and
# saves a screenshot of the appointment book as PNG.
# Usage (as root): scripts/check-deb.sh build-deb/tavrenix_*.deb [ROOT] [OUT_DIR]
# OUT_DIR (default: check/ beside the .deb) receives tavrenix-deb-check.png, the
# printed documents and the manual page as the user saw it.
set -euo pipefail
deb=$(realpath "${1:?"укажите файл .deb"}")
root=${2:-/var/tmp/tavrenix-deb-root}
out=$(realpath -m "${3:-$(dirname "$deb")/check}")
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/tavrenix.deb"
rm -rf "$root/tmp/check"
mount --bind /proc "$root/proc"
trap 'umount "$root/proc"' EXIT
chroot "$root" /bin/sh -eu <<'IN_ROOT'
export DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8
apt-get update -qq
# The package first, on its own: apt must find everything it needs.
apt-get install -y -qq /tmp/tavrenix.deb >/dev/null
# Then what the check itself uses: a screen, a way to type, a picture
# converter and the manual reader.
apt-get install -y -qq xvfb xauth x11-apps xdotool netpbm man-db >/dev/null
id salon >/dev/null 2>&1 || useradd -m -s /bin/sh salon
home=/home/salon
as_user() { runuser -u salon -- env HOME=$home LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/check/run "$@"; }
mkdir -p /tmp/check/run && chown salon /tmp/check /tmp/check/run && chmod 700 /tmp/check/run
rm -rf $home/salon $home/.config/Tavrenix $home/Documents
# The salon's year ends today, so the program opens on a day with orders.
as_user tavrenix-cli demo-data --db $home/salon/Tavrenix.db --years 1 --clients 200 --password 1234 >/dev/null
from=$(date -d '30 days ago' +%F) to=$(date +%F)
as_user mkdir -p $home/.config/Tavrenix
as_user sh -c "printf '[BD]\nPathBD=$home/salon\n' > $home/.config/Tavrenix/Tavrenix.ini"

# Three documents, as the user: each must come out of its template.
as_user tavrenix-cli report cash --from "$from" --to "$to" --out /tmp/check/report.xlsx
client=$(as_user tavrenix-cli dataset dbClients --json | sed -n 's/^ *"kod": \([0-9]*\).*/\1/p' | head -n 1)
as_user tavrenix-cli statement --client "$client" --out /tmp/check/statement.xlsx
ko=$(as_user tavrenix-cli dataset dbKO --param dtstart="$from" --param dtend="$to" --json \
  | sed -n 's/^ *"kod": \([0-9]*\).*/\1/p' | head -n 1)
as_user tavrenix-cli ko --kod "$ko" --out /tmp/check/cash-order.docx
for document in report.xlsx statement.xlsx cash-order.docx; do
  [ -s /tmp/check/$document ] || { echo "не напечатан $document" >&2; exit 1; }
done

# The manual page, as the user reads it.
as_user env MANPAGER=cat COLUMNS=80 man tavrenix-cli > /tmp/check/man-tavrenix-cli.txt
grep -q 'tavrenix-cli' /tmp/check/man-tavrenix-cli.txt

# The program by its desktop entry, as the user: log in and show the day.
command=$(sed -n 's/^Exec=//p' /usr/share/applications/tavrenix.desktop)
as_user xvfb-run -a -s "-screen 0 1366x768x24" sh -c "
  $command & program=\$!
  sleep 8; xdotool type --delay 50 1234; xdotool key Return; sleep 8
  xwd -root -silent > /tmp/check/screen.xwd
  kill \$program"
xwdtopnm /tmp/check/screen.xwd 2>/dev/null | pnmtopng > /tmp/check/tavrenix-deb-check.png
IN_ROOT
mkdir -p "$out"
for file in tavrenix-deb-check.png report.xlsx statement.xlsx cash-order.docx man-tavrenix-cli.txt; do
  cp "$root/tmp/check/$file" "$out/"
done
echo "$out/tavrenix-deb-check.png"
