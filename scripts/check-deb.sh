#!/usr/bin/env bash
# Checks the .deb on a clean Debian 12: makes a minimal Debian 12 root with
# debootstrap (once), installs the package there with apt, which must find
# every dependency, makes a demo salon, starts the program by its desktop
# entry's command under Xvfb and saves a screenshot of the screen.
# Usage (as root): scripts/check-deb.sh build/tavrenix_*.deb [ROOT] [SHOT.xwd]
set -euo pipefail
deb=$(realpath "${1:?"укажите файл .deb"}")
root=${2:-/var/tmp/tavrenix-deb-root}
shot=${3:-$PWD/tavrenix-deb-check.xwd}
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/tavrenix.deb"
mount --bind /proc "$root/proc"
trap 'umount "$root/proc"' EXIT
chroot "$root" /bin/sh -eu <<'IN_ROOT'
export DEBIAN_FRONTEND=noninteractive HOME=/root LANG=C.UTF-8
apt-get update -qq
apt-get install -y -qq /tmp/tavrenix.deb xvfb xauth x11-apps >/dev/null
rm -rf /root/salon /root/.config/Tavrenix
tavrenix-cli demo-data --db /root/salon/Tavrenix.db --years 1 --clients 200 --password 1234 >/dev/null
mkdir -p /root/.config/Tavrenix
printf '[BD]\nPathBD=/root/salon\n' > /root/.config/Tavrenix/Tavrenix.ini
command=$(sed -n 's/^Exec=//p' /usr/share/applications/tavrenix.desktop)
xvfb-run -a -s "-screen 0 1280x800x24" sh -c "$command & sleep 6; xwd -root -silent > /tmp/screen.xwd; kill \$!"
IN_ROOT
cp "$root/tmp/screen.xwd" "$shot"
echo "$shot"
