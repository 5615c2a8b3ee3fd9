#!/usr/bin/env bash
# scripts/fuzz.sh TARGET [MINUTES]: builds the fuzz targets with clang,
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-fuzz/ and runs fuzz_TARGET for MINUTES minutes (10 by default).
#
# The corpus is tests/fuzz/corpus/TARGET. The run adds what it finds to a
# working copy in build-fuzz/corpus/TARGET; at its end both are merged into
# the smallest set of inputs that reaches as much code, which replaces the
# committed corpus. An input that crashes the target, runs out of time or
# memory or leaks is saved into the committed corpus as crash-*, timeout-*,
# oom-* or leak-*, where the replay test of the ordinary build keeps trying
# it. Reproduce one with: build-fuzz/fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
target=${1:-}
minutes=${2:-10}
if [[ -z "$target" || ! -f tests/fuzz/fuzz_$target.cpp ]]; then
  echo "usage: scripts/fuzz.sh TARGET [MINUTES]; targets:" \
    $(cd tests/fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//') >&2
  exit 2
fi

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The libraries carry the sanitizers and libFuzzer's coverage; only the
# targets link libFuzzer itself (tests/fuzz/CMakeLists.txt).
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++-14 \
  -DTAVRENIX_FUZZ=ON -DTAVRENIX_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz --target "fuzz_$target"

program=$root/build-fuzz/fuzz/fuzz_$target
corpus=$root/tests/fuzz/corpus/$target
work=$root/build-fuzz/corpus/$target
mkdir -p "$corpus" "$work"
options=(-timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus/")
# Whole documents need room; the other inputs are short texts.
case $target in
  ooxml_package|word_template|xlsx_template) options+=(-max_len=262144) ;;
  *) options+=(-max_len=4096) ;;
esac
if [[ -f tests/fuzz/$target.dict ]]; then
  options+=(-dict="$root/tests/fuzz/$target.dict")
fi
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The saved failures are not part of the corpus proper.
is_artifact() { [[ $(basename "$1") =~ ^(crash|timeout|oom|leak|slow-unit)- ]]; }
seeds=$root/build-fuzz/seeds/$target
rm -rf "$seeds" && mkdir -p "$seeds"
for f in "$corpus"/*; do
  [[ -f "$f" ]] && ! is_artifact "$f" && cp "$f" "$seeds/"
done

status=0
"$program" "${options[@]}" -max_total_time=$((minutes * 60)) "$work" "$seeds" || status=$?

# The smallest set of inputs that reaches the same code replaces the
# committed corpus: code reached, not how often (-use_counters=0), keeps it
# to a few dozen inputs. The working copy keeps everything for the next run.
merged=$root/build-fuzz/merged/$target
rm -rf "$merged" && mkdir -p "$merged"
"$program" "${options[@]}" -use_counters=0 -merge=1 "$merged" "$seeds" "$work" >"$root/build-fuzz/merge-$target.log" 2>&1
for f in "$corpus"/*; do
  [[ -f "$f" ]] && ! is_artifact "$f" && rm "$f"
done
cp "$merged"/* "$corpus/"
echo "corpus $corpus: $(ls "$corpus" | wc -l) files, $(du -sh "$corpus" | cut -f1)"
exit $status
