#!/usr/bin/env bash
# Builds everything (the program, the tests, the benches) with AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/ and runs the test suite there
# (the benches the suite runs included). Any report fails the test that shows
# it: undefined behaviour stops the program at once (-fno-sanitize-recover),
# leaks are reported at exit.
#
#   scripts/test-sanitizers.sh [--clean] [--build-only | --test-only] [CTEST ARGUMENTS]
#
# This is the build and the suite of the full test run (scripts/test.sh --full).
# It is made for speed: -O1 -g1 (line tables, enough for the reports),
# precompiled Qt headers and the two libraries shared, so that the ninety
# test and bench programs link quickly.
# Leaks inside the system libraries (fontconfig, Qt's plugins) that the program
# can't free are listed, each with its reason, in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=build-asan

build=1
test=1
if [ "${1:-}" = --clean ]; then rm -rf "$BUILD"; shift; fi
case "${1:-}" in
  --build-only) test=0; shift ;;
  --test-only) build=0; shift ;;
esac

if [ $build -eq 1 ]; then
  flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTALVERA_PCH=ON -DTALVERA_SHARED_LIBS=ON >/dev/null
  cmake --build "$BUILD" -j "${JOBS:-$(nproc)}"
fi
[ $test -eq 1 ] || exit 0

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTEST_DISABLE_STACK_DUMP=1
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$BUILD"
ctest --no-tests=error --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
