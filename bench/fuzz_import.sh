#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang and runs each
# for a bounded time, seeded with small files: the test fixtures, the seeds
# under bench/fuzz/seeds/ and the real statement files when the shared folder
# is there.
#
#   bench/fuzz_import.sh [--clean] [SECONDS] [qif|ofx|csv|n43|account|shared|ini|all]
#                                                     (60 s each, all by default)
#
#   qif, ofx   the statement readers
#   account    the account file reader (and writing back what it read)
#   shared     the shared file reader (payees, categories, types, notes)
#   ini        the INI store of the settings
#
# The targets are built in build-fuzz/ (the core library compiled with the
# sanitizers and coverage, -DTALVERA_FUZZ=ON); --clean empties it first.
# Work files go to build-fuzz/runs/: the corpora grown by the runs, and
# crash-*, timeout-* and oom-* reproducers when something is found (the script
# then exits 1). Re-run one reproducer with: build-fuzz/bench/fuzz_ofx FILE
# The runs start from the seed FUZZ_SEED (1), so that two runs of the same
# length explore the same inputs; set another to look elsewhere.
# Exits 3 when clang or its libFuzzer runtime is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build-fuzz
if [ "${1:-}" = --clean ]; then rm -rf "$BUILD"; shift; fi
SECONDS_EACH=${1:-60}
WHICH=${2:-all}
OUT=$BUILD/runs
SHARED=${TALVERA_SHARED_DIR:-$ROOT/../shared}/realdata

case $WHICH in
  all) targets=(qif ofx csv n43 account shared ini) ;;
  qif|ofx|csv|n43|account|shared|ini) targets=("$WHICH") ;;
  *) echo "unknown target: $WHICH" >&2; exit 2 ;;
esac

CXX=${CXX:-}
if [ -z "$CXX" ]; then
  for c in clang++ clang++-16 clang++-15 clang++-14; do
    if command -v "$c" >/dev/null 2>&1; then CXX=$c; break; fi
  done
fi
if [ -z "$CXX" ]; then
  echo "clang++ is needed (apt-get install clang)" >&2
  exit 3
fi
# The compiler may be there without the libFuzzer runtime (libclang-rt-*-dev).
probe=$(mktemp -d)
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' > "$probe/p.cpp"
if ! "$CXX" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1; then
  rm -rf "$probe"
  echo "$CXX can't link a libFuzzer target (apt-get install libclang-rt-dev)" >&2
  exit 3
fi
rm -rf "$probe"

echo "== building ${targets[*]} with $CXX"
# -g1: line tables, enough for the reports, and a quicker build than -g.
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVERA_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="" -DTALVERA_PCH=ON \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

mkdir -p "$OUT"
# The corpus of a target: what earlier runs grew, plus the seeds.
seed() {
  local name=$1; shift
  local corpus=$OUT/corpus_$name
  mkdir -p "$corpus"
  local pattern f
  for pattern in "$@"; do
    for f in $pattern; do
      if [ -f "$f" ]; then cp -f "$f" "$corpus/seed_$(basename "$f")"; fi
    done
  done
  echo "$corpus"
}

run() {
  local name=$1 corpus=$2; shift 2
  echo "== running fuzz_$name for ${SECONDS_EACH}s"
  (cd "$OUT" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$BUILD/bench/fuzz_$name" -seed="${FUZZ_SEED:-1}" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
     -print_final_stats=1 -artifact_prefix="$OUT/fuzz_$name-" "$@" "$corpus") || return 1
}

status=0
for t in "${targets[@]}"; do
  case $t in
    qif)
      corpus=$(seed qif "$SHARED/qif/*" "$SHARED/csv/*" "tests/data/*.qif")
      run qif "$corpus" -dict="$ROOT/bench/fuzz/qif.dict" || status=1 ;;
    ofx)
      corpus=$(seed ofx "$SHARED/ofx1/*" "$SHARED/ofx2/*" "$SHARED/ofx-malformed/*" "tests/data/*.ofx")
      run ofx "$corpus" -dict="$ROOT/bench/fuzz/ofx.dict" || status=1 ;;
    csv)
      corpus=$(seed csv "$SHARED/csv/*" "tests/data/*.csv")
      run csv "$corpus" -dict="$ROOT/bench/fuzz/csv.dict" || status=1 ;;
    n43)
      corpus=$(seed n43 "$SHARED/n43/*" "tests/data/*.n43")
      run n43 "$corpus" -dict="$ROOT/bench/fuzz/n43.dict" || status=1 ;;
    account)
      corpus=$(seed account "bench/fuzz/seeds/account/*")
      run account "$corpus" -dict="$ROOT/bench/fuzz/account.dict" || status=1 ;;
    shared)
      corpus=$(seed shared "bench/fuzz/seeds/shared/*")
      run shared "$corpus" -dict="$ROOT/bench/fuzz/account.dict" || status=1 ;;
    ini)
      corpus=$(seed ini "bench/fuzz/seeds/ini/*")
      run ini "$corpus" || status=1 ;;
  esac
done
if [ $status -ne 0 ]; then
  echo "fuzzing found a problem: see $OUT/fuzz_*-crash-* / -timeout-* / -oom-*" >&2
fi
exit $status
