#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
#
#   scripts/test.sh [CTEST ARGUMENTS]       the suite, in build/
#   scripts/test.sh --full [CTEST ARGUMENTS]
#
# The full run is what CI does (.ci/run asks for it; it is also chosen when CI
# is set, as CI runners set it):
#   1. build/ is emptied first, so nothing left from an earlier build counts;
#   2. the real-data tests must find the shared folder beside the sources
#      (TALVERA_REQUIRE_SHARED=1): its absence fails them instead of
#      skipping them, as it does in a user's clone;
#   3. the suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
#      in build-asan/ (scripts/test-sanitizers.sh);
#   4. each fuzz target of the file readers for FUZZ_SECONDS (45) seconds, when
#      clang is there (bench/fuzz_import.sh, in build-fuzz/).
# Any failure of a step fails the run; the later steps still run, so one run
# shows everything.
set -euo pipefail
cd "$(dirname "$0")/.."

full=0
case "${CI:-}" in
  ''|0|false|False|FALSE|no) ;;
  *) full=1 ;;
esac
if [ "${1:-}" = --full ]; then full=1; shift; fi

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTEST_DISABLE_STACK_DUMP=1
jobs=${JOBS:-$(nproc)}

scripts/deps.sh

if [ $full -eq 0 ]; then
  scripts/build.sh
  cd build
  exec ctest --no-tests=error --output-on-failure -j "$jobs" "$@"
fi

export TALVERA_REQUIRE_SHARED=1
started=$SECONDS
status=0
step() { echo; echo "==== $* ($(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s)"; }

step "build (from an empty build/)"
rm -rf build
scripts/build.sh

step "tests"
(cd build && ctest --no-tests=error --output-on-failure -j "$jobs" "$@") || status=1

step "tests with AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/test-sanitizers.sh --clean "$@" || status=1

step "fuzzing the file readers"
fuzz_status=0
bench/fuzz_import.sh --clean "${FUZZ_SECONDS:-45}" all || fuzz_status=$?
case $fuzz_status in
  0) ;;
  3) echo "fuzzing skipped: clang and its libFuzzer runtime are not installed" ;;
  *) status=1 ;;
esac

step "done: $([ $status -eq 0 ] && echo passed || echo FAILED)"
exit $status
