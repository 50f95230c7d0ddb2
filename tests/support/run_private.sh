#!/usr/bin/env bash
# Runs one test or bench in a private temporary folder made for this run and
# removed afterwards, so that two runs (or two build folders) never share one:
# XDG_RUNTIME_DIR (mode 0700) and TMPDIR always point into it.
#
#   run_private.sh [--home] [--status N] [--expect REGEX] [--] COMMAND [ARGS...]
#
#   --home          HOME and every other XDG variable point into it too
#   --status N      the exit status the command must end with (0 by default
#                   when --expect is given; otherwise its own status is passed on);
#                   "failures" for a Qt Test program that must report failed
#                   tests: 1 to 127 (their count), but not a leak report (23)
#   --expect REGEX  its output (stdout and stderr) must contain a match of this
#                   extended regular expression (newlines are ordinary characters)
#
# An argument containing @DIR@ gets it replaced by an empty work folder inside.
# The exit status is 0 only when every check holds: a crash, a sanitizer report
# or a leak (non-zero exit) fails even when the expected lines were printed.
set -u

home=0
want_status=
expect=
have_expect=0
while [ $# -gt 0 ]; do
  case $1 in
    --home) home=1; shift ;;
    --status) want_status=$2; shift 2 ;;
    --expect) expect=$2; have_expect=1; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "run_private.sh: no command" >&2
  exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/talvera-run.XXXXXX") || exit 2
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/run" && mkdir "$dir/tmp" "$dir/work" || exit 2
export XDG_RUNTIME_DIR=$dir/run
export TMPDIR=$dir/tmp
if [ $home -eq 1 ]; then
  mkdir "$dir/home" "$dir/config" "$dir/data" "$dir/cache" "$dir/state" "$dir/etc" "$dir/share" || exit 2
  export HOME=$dir/home
  export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache XDG_STATE_HOME=$dir/state
  export XDG_CONFIG_DIRS=$dir/etc XDG_DATA_DIRS=$dir/share
fi

args=()
for a in "$@"; do args+=("${a//@DIR@/$dir/work}"); done

if [ $have_expect -eq 0 ] && [ -z "$want_status" ]; then
  "${args[@]}"
  exit $?
fi

"${args[@]}" > "$dir/output" 2>&1
status=$?
cat "$dir/output"
output=
IFS= read -r -d '' output < "$dir/output"
case $output in *$'\n'|'') ;; *) echo ;; esac
ok=0
if [ "$want_status" = failures ]; then
  if [ "$status" -lt 1 ] || [ "$status" -gt 127 ] || [ "$status" -eq 23 ]; then
    echo "run_private.sh: exit status $status, expected a count of failed tests"
    ok=1
  fi
elif [ "$status" -ne "${want_status:-0}" ]; then
  echo "run_private.sh: exit status $status, expected ${want_status:-0}"
  ok=1
fi
if [ $have_expect -eq 1 ] && ! [[ $output =~ $expect ]]; then
  echo "run_private.sh: the output does not contain what was expected:"
  echo "$expect"
  ok=1
fi
exit $ok
