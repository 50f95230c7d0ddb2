#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (headless).
#
#   scripts/test.sh [CTEST ARGUMENTS]       the suite, in build/ (a plain build)
#   scripts/test.sh --full [CTEST ARGUMENTS]
#
# The full run is what CI does (.ci/run asks for it; it is also chosen when CI
# is set, as CI runners set it). It leaves build/ alone and:
#   1. builds everything once with AddressSanitizer and UndefinedBehaviorSanitizer
#      in an emptied build-asan/ (scripts/test-sanitizers.sh), so nothing left
#      from an earlier build counts;
#   2. runs the whole suite there, under LANG=es_ES.UTF-8 (the users' locale),
#      with the real-data tests made to fail (not skip) when the shared folder
#      beside the sources is missing (TALVERA_REQUIRE_SHARED=1);
#   3. fuzzes each file reader from its fixed seed (bench/fuzz_import.sh, in
#      build-fuzz/) for FUZZ_SECONDS (42) seconds each, never more than 5
#      minutes in all; clang is installed by scripts/deps.sh, so its absence
#      is a failure.
# Each step says when it starts (time since the start of the run). A failed
# step fails the run, but the later steps still run, so one run shows
# everything; the last line sums the tests over the steps, a failed build or
# fuzzing step counting as one failure: "N passed, N failed".
set -uo pipefail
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

if [ $full -eq 0 ]; then
  set -e
  scripts/deps.sh
  scripts/build.sh
  cd build
  exec ctest --no-tests=error --output-on-failure -j "$jobs" "$@"
fi

export TALVERA_REQUIRE_SHARED=1
# The suite runs in the users' language (scripts/deps.sh generates it when
# missing): nothing the program shows or writes may follow it.
unset LC_ALL
export LANG=es_ES.UTF-8
started=$SECONDS
passed=0
failed=0
step() { echo; echo "==== $* ($(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s)"; }
failed_step() { echo "==== FAILED: $*"; failed=$((failed + 1)); }

step "installing what is missing"
scripts/deps.sh || failed_step "installing the packages"

step "build with AddressSanitizer and UndefinedBehaviorSanitizer (from an empty build-asan/)"
built=1
scripts/test-sanitizers.sh --clean --build-only || { built=0; failed_step "the build"; }

step "tests (AddressSanitizer and UndefinedBehaviorSanitizer)"
if [ $built -eq 1 ]; then
  log=$(mktemp)
  scripts/test-sanitizers.sh --test-only "$@" 2>&1 | tee "$log"
  ctest_status=${PIPESTATUS[0]}
  # ctest's closing count: "97% tests passed, 2 tests failed out of 85".
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$counts" ]; then
    read -r n_failed n_total <<< "$counts"
    passed=$((passed + n_total - n_failed))
    failed=$((failed + n_failed))
    if [ "$ctest_status" -ne 0 ] && [ "$n_failed" -eq 0 ]; then failed_step "ctest (exit status $ctest_status)"; fi
  else
    failed_step "ctest (no test count; exit status $ctest_status)"
  fi
else
  echo "not run: the build failed"
fi

step "fuzzing the file readers"
# Five minutes in all at most, split between the targets.
targets=7
each=${FUZZ_SECONDS:-42}
if [ "$each" -gt $((300 / targets)) ]; then each=$((300 / targets)); fi
bench/fuzz_import.sh --clean "$each" all || failed_step "fuzzing (a missing clang counts too)"

step "done: $([ $failed -eq 0 ] && echo passed || echo FAILED)"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
