#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite there, then the tests
# labelled "server" once more against a throw-away PostgreSQL cluster. Slow
# (a full build without optimisation, tests about three times slower), so CI
# leaves it out; run it by hand before a release.
#
# Any report fails the run, also one from a program a test starts (the
# command line in tst_cli, the child of tavrenix-fault, an installed copy):
# every instrumented process writes its AddressSanitizer and LeakSanitizer
# reports into build-sanitize/reports/ instead of its standard error, where
# a test that expects the child to fail would swallow them, and the run
# fails when any report file appears.
#
# Environment: TAVRENIX_SANITIZE_PG_PORT, the port of the cluster (54335).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
start=$(date +%s)
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRENIX_TESTS=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" "$@"
cmake --build build-sanitize --parallel "$(nproc)"
echo "sanitized build: $(( $(date +%s) - start )) s"

cd build-sanitize
reports=$PWD/reports
rm -rf "$reports" && mkdir -p "$reports"
# Leaks are looked for too; the font and bus libraries keep caches until
# exit on purpose and are left out by the suppressions file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"

# GCC 12's UndefinedBehaviorSanitizer ignores log_path and reports on
# standard error: the output of every test, passed or failed, is looked
# through as well (a child's report reaches it when the parent passes its
# standard error on, as tavrenix-fault does).
scan_output() {
  if grep -E "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)|SUMMARY: UndefinedBehaviorSanitizer" \
       Testing/Temporary/LastTest.log; then
    echo "sanitizer reports in the output of the tests above"
    status=1
  fi
}

status=0
start=$(date +%s)
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 || status=1
echo "sanitized test suite: $(( $(date +%s) - start )) s"
scan_output

cluster=$(mktemp -d /tmp/tavrenix-sanitize-pg.XXXXXX)
chmod 755 "$cluster"
trap '"$root/scripts/pg-test-server.sh" stop "$cluster/cluster" >/dev/null 2>&1 || true; rm -rf "$cluster"' EXIT
url=$("$root/scripts/pg-test-server.sh" start "$cluster/cluster" "${TAVRENIX_SANITIZE_PG_PORT:-54335}")
start=$(date +%s)
TAVRENIX_TEST_PG="$url" QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 \
  -L server || status=1
echo "sanitized server tests: $(( $(date +%s) - start )) s"
scan_output

if compgen -G "$reports/*" >/dev/null; then
  echo "sanitizer reports:"
  for report in "$reports"/*; do
    echo "== $report"
    cat "$report"
  done
  status=1
fi
exit $status
