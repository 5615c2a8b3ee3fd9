#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on loopback for the tests and benchmarks.
#   scripts/pg-test-server.sh start FOLDER [PORT]  -> prints postgres://tavrenix@127.0.0.1:PORT/postgres
#   scripts/pg-test-server.sh stop FOLDER [immediate]
# A FOLDER that already holds a cluster is started again as it is; stopped
# "immediate", the server ends at once, as a power cut would end it.
# The server refuses to run as root, so under root it runs as the user
# "tavrenix-pg" (made when missing). Fails with the reason when it cannot start.
set -euo pipefail
action=${1:?start or stop}
folder=${2:?folder}
port=${3:-54329}
mode=${3:-fast}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "PostgreSQL server not installed (Debian package postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u tavrenix-pg -- "$@"; else "$@"; fi
}

case "$action" in
start)
  if [ "$(id -u)" -eq 0 ] && ! id tavrenix-pg >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin tavrenix-pg
  fi
  mkdir -p "$folder"
  [ "$(id -u)" -eq 0 ] && chown tavrenix-pg "$folder"
  chmod 700 "$folder"
  if [ ! -e "$folder/data/PG_VERSION" ] && ! as_owner "$bin/initdb" -D "$folder/data" -U tavrenix --auth=trust --encoding=UTF8 \
       --locale-provider=icu --icu-locale=und --locale=C.UTF-8 >"$folder/initdb.log" 2>&1; then
    echo "initdb failed:" >&2; cat "$folder/initdb.log" >&2; exit 1
  fi
  # Durability is not tested here: without fsync the tests make and drop
  # hundreds of databases quickly.
  if ! as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
       -o "-k $folder -h 127.0.0.1 -p $port -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
       start >/dev/null; then
    echo "PostgreSQL did not start:" >&2; cat "$folder/server.log" >&2; exit 1
  fi
  echo "postgres://tavrenix@127.0.0.1:$port/postgres"
  ;;
stop)
  [ "$mode" = immediate ] || mode=fast
  as_owner "$bin/pg_ctl" -D "$folder/data" -m "$mode" stop >/dev/null
  ;;
*)
  echo "start or stop" >&2; exit 2
  ;;
esac
