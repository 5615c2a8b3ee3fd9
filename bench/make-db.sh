#!/bin/sh
# Makes the benchmark database: ten years of a busy salon, about a million
# cash rows. Usage: bench/make-db.sh BUILD_FOLDER [DATABASE]
# The database defaults to BUILD_FOLDER/bench/salon-10y.db and is left alone
# when it already exists.
set -eu
build=${1:?"укажите папку сборки"}
db=${2:-"$build/bench/salon-10y.db"}
if [ -f "$db" ]; then
    echo "$db"
    exit 0
fi
mkdir -p "$(dirname "$db")"
"$build/bin/tavrenix-cli" demo-data --db "$db.part" --years 10 --masters 20 --orders-per-day 60 \
    --clients 50000 --seed 1 --today 2026-06-15
"$build/bin/tavrenix-cli" check --db "$db.part" >/dev/null
mv "$db.part" "$db"
echo "$db"
