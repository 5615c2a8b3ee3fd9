#!/usr/bin/env bash
# Shows the booking page as a visitor sees it: makes a demo salon, starts
# tavrenix-booking on it and takes screenshots with headless Chromium of each
# step (services, masters, day and times, the form, the confirmation, the
# cancel page) at a phone's width (390x844) and a desktop's (1366x768).
# Usage: scripts/check-booking-page.sh FOLDER   (the screenshots go there)
# Needs Debian's chromium (sudo apt-get install chromium; the tests do not),
# curl and python3, and a build in build/ (or BUILD=folder).
set -euo pipefail
out=${1:?usage: scripts/check-booking-page.sh FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${BUILD:-$root/build}/bin
command -v chromium >/dev/null || { echo "chromium is missing: sudo apt-get install chromium" >&2; exit 1; }
for tool in curl python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$bin/tavrenix-booking" ] || { echo "no $bin/tavrenix-booking: build first (scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrenix-booking-page.XXXXXX")
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

TAVRENIX_PASSWORD=1234 "$bin/tavrenix-cli" demo-data --db "$work/Tavrenix.db" --years 1 >/dev/null 2>&1
"$bin/tavrenix-booking" --db "$work/Tavrenix.db" --listen 127.0.0.1:0 >"$work/service.log" 2>&1 &
service_pid=$!
for _ in $(seq 50); do
  grep -q 'http://' "$work/service.log" && break
  kill -0 "$service_pid" 2>/dev/null || { cat "$work/service.log" >&2; exit 1; }
  sleep 0.2
done
base=$(grep -o 'http://[0-9.]*:[0-9][0-9]*' "$work/service.log" | head -1)
[ -n "$base" ] || { echo "the service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
fetch() { curl -sS --noproxy '*' "$@"; }

# The first offered service, its first master and the first day with free
# times, found through the JSON API.
first() { python3 -c "import json, sys; print(json.load(sys.stdin)['$1'][0]['kod'])"; }
fetch "$base/api/services" | grep -q '"kod"' || { echo "the demo salon offers no service online" >&2; exit 1; }
service=$(fetch "$base/api/services" | first services)
master=$(fetch "$base/api/masters?service=$service" | first masters)
day="" time=""
for offset in $(seq 1 14); do
  d=$(date -d "+$offset day" +%F)
  t=$(fetch "$base/api/slots?service=$service&master=$master&date=$d" | python3 -c '
import json, sys
slots = json.load(sys.stdin)["slots"]
print(slots[len(slots) // 2] if slots else "")')
  if [ -n "$t" ]; then day=$d time=$t; break; fi
done
[ -n "$day" ] || { echo "no free time in two weeks for service $service, master $master" >&2; exit 1; }

shoot() { # NAME URL
  for size in 390,844 1366,768; do
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --no-proxy-server \
      --window-size="$size" --screenshot="$out/$1-${size/,/x}.png" "$2" >/dev/null 2>&1
  done
}
shoot 1-services "$base/"
shoot 2-masters "$base/?service=$service"
shoot 3-times "$base/?service=$service&master=$master&date=$day"
shoot 4-form "$base/?service=$service&master=$master&date=$day&time=$time"

# The confirmation answers the form's POST, which a screenshot cannot send:
# the page is posted with curl and its saved copy shown with the service's
# own style sheet.
form=$(fetch "$base/?service=$service&master=$master&date=$day&time=$time" | grep -o 'name="form" value="[^"]*"' | cut -d'"' -f4)
fetch -o "$work/booked.html" --data-urlencode "form=$form" --data-urlencode "service=$service" \
  --data-urlencode "master=$master" --data-urlencode "date=$day" --data-urlencode "time=$time" \
  --data-urlencode "name=Ольга Смирнова" --data-urlencode "phone=+7 900 555-12-34" --data-urlencode "consent=1" \
  "$base/book"
grep -q 'Вы записаны' "$work/booked.html" || { echo "the form did not book:" >&2; sed 's/<[^>]*>/ /g' "$work/booked.html" >&2; exit 1; }
sed -i "s|href=\"/style.css\"|href=\"$base/style.css\"|" "$work/booked.html"
shoot 5-booked "file://$work/booked.html"
cancel=$(grep -o 'href="http://[^"]*/cancel?token=[^"]*"' "$work/booked.html" | head -1 | cut -d'"' -f2)
shoot 6-cancel "$cancel"
echo "screenshots of $base in $out:"
ls "$out"
