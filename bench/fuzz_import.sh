#!/usr/bin/env bash
# Builds the libFuzzer targets of the statement readers with clang++ (outside
# CMake) and runs each for a bounded time, seeded with the real statement
# files and the test fixtures.
#
#   bench/fuzz_import.sh [SECONDS] [qif|ofx|csv|n43|all]     (60 s each, all by default)
#
# Work files go to build/fuzz/: the corpora grown by the runs, and crash-*,
# timeout-* and oom-* reproducers when something is found (the script then
# exits non-zero). Re-run one reproducer with: build/fuzz/fuzz_ofx FILE
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_EACH=${1:-60}
WHICH=${2:-all}
OUT=$ROOT/build/fuzz
mkdir -p "$OUT"

CXX=${CXX:-}
if [ -z "$CXX" ]; then
  for c in clang++ clang++-16 clang++-15 clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then CXX=$c; break; fi
  done
fi
[ -n "$CXX" ] || { echo "clang++ is needed (apt-get install clang)" >&2; exit 2; }

if pkg-config --exists Qt6Core 2>/dev/null; then
  QT_FLAGS=$(pkg-config --cflags --libs Qt6Core)
else
  QT_FLAGS="-I/usr/include/x86_64-linux-gnu/qt6 -I/usr/include/x86_64-linux-gnu/qt6/QtCore -lQt6Core"
fi

COMMON_SOURCES=(
  src/importing/AmountParser.cpp src/importing/StatementDates.cpp src/importing/TextDecoding.cpp
  src/importing/StatementLine.cpp src/importing/QifReader.cpp src/importing/OfxReader.cpp
  src/importing/CsvReader.cpp src/importing/Aeb43Reader.cpp
  src/model/Money.cpp src/model/Dates.cpp src/storage/XmlReader.cpp
)
FLAGS=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Isrc/model -Isrc/storage -Isrc/importing -Ibench/fuzz)

build() {
  local name=$1
  echo "== building $name"
  # shellcheck disable=SC2086
  "$CXX" "${FLAGS[@]}" "bench/fuzz/$name.cpp" "${COMMON_SOURCES[@]}" $QT_FLAGS -o "$OUT/$name"
}

seed() {
  local name=$1; shift
  local corpus=$OUT/corpus_$name
  mkdir -p "$corpus"
  for pattern in "$@"; do
    for f in $pattern; do
      [ -f "$f" ] && cp -f "$f" "$corpus/seed_$(basename "$f")"
    done
  done
  echo "$corpus"
}

run() {
  local name=$1 corpus=$2 dict=$3
  echo "== running $name for ${SECONDS_EACH}s"
  (cd "$OUT" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64 \
     "./$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
     -print_final_stats=1 -dict="$dict" -artifact_prefix="$OUT/$name-" "$corpus") || return 1
}

SHARED=$ROOT/../shared/realdata
status=0
if [ "$WHICH" = all ] || [ "$WHICH" = qif ]; then
  build fuzz_qif
  corpus=$(seed qif "$SHARED/qif/*" "$SHARED/csv/*" "tests/data/*.qif")
  run fuzz_qif "$corpus" "$ROOT/bench/fuzz/qif.dict" || status=1
fi
if [ "$WHICH" = all ] || [ "$WHICH" = ofx ]; then
  build fuzz_ofx
  corpus=$(seed ofx "$SHARED/ofx1/*" "$SHARED/ofx2/*" "$SHARED/ofx-malformed/*" "tests/data/*.ofx")
  run fuzz_ofx "$corpus" "$ROOT/bench/fuzz/ofx.dict" || status=1
fi
if [ "$WHICH" = all ] || [ "$WHICH" = csv ]; then
  build fuzz_csv
  corpus=$(seed csv "$SHARED/csv/*" "tests/data/*.csv")
  run fuzz_csv "$corpus" "$ROOT/bench/fuzz/csv.dict" || status=1
fi
if [ "$WHICH" = all ] || [ "$WHICH" = n43 ]; then
  build fuzz_n43
  corpus=$(seed n43 "$SHARED/n43/*" "tests/data/*.n43")
  run fuzz_n43 "$corpus" "$ROOT/bench/fuzz/n43.dict" || status=1
fi
if [ $status -ne 0 ]; then
  echo "fuzzing found a problem: see $OUT/fuzz_*-crash-* / -timeout-* / -oom-*" >&2
fi
exit $status
