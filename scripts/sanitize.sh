#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the whole test suite there; any report fails the
# run. Slow (a full build without optimisation, tests about three times
# slower), so CI leaves it out; run it by hand before a release.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# GCC 12 cannot evaluate the compile-time column checks of Record<"TABLE">
# (a pointer compared with null inside consteval) under the null-pointer
# checks of UndefinedBehaviorSanitizer, so those three are left out; a null
# dereference still stops the run as AddressSanitizer's SEGV report.
flags="-fsanitize=address,undefined -fno-sanitize=null,nonnull-attribute,returns-nonnull-attribute"
flags+=" -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRENIX_TESTS=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" "$@"
cmake --build build-sanitize --parallel "$(nproc)"
cd build-sanitize
# Leaks are looked for too; the font and bus libraries keep caches until
# exit on purpose and are left out by the suppressions file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/../scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
start=$(date +%s)
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 1800
echo "sanitized test suite: $(( $(date +%s) - start )) s"
