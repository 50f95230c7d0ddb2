#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/ (the tests and the programs they start; no benches) and runs
# it. Any report fails the test that shows it: undefined behaviour stops the
# program at once (-fno-sanitize-recover), leaks are reported at exit.
#
#   scripts/test-sanitizers.sh [--clean] [CTEST ARGUMENTS]
#
# Leaks inside the system libraries (fontconfig, Qt's plugins) that the program
# can't free are listed, each with its reason, in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=build-asan

if [ "${1:-}" = --clean ]; then rm -rf "$BUILD"; shift; fi

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target talvera_tests

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTEST_DISABLE_STACK_DUMP=1
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD"
ctest --no-tests=error --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
