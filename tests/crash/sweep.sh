#!/usr/bin/env bash
# A crash sweep: one command of commands.sh ended by the machine dying (WIN_FAIL crash:N) at
# every disk operation it makes, each followed by the next session's start (before any program
# runs, the one that crashed included), which must find every file
# whole: as before the command or as after it, never missing or cut, and no holding file or
# journal left. The files of an atomic set must all be on one side, and once a crash point has
# left them after the command, every later one must too.
#
# The number of operations is worked out here, not written anywhere: the sweep raises N until
# the command runs to its end. Every N below that must have ended the session at operation N
# (exit 137 and the platform's note), and the run at N one past the last must complete (exit 0)
# and leave the files exactly as a run without crash does.
#
# usage: sweep.sh WIN COMMAND
set -uo pipefail
win=$1
command=$2
HERE=$(cd "$(dirname "$0")" && pwd)
export BUILD
BUILD=$(cd "$(dirname "$win")/.." && pwd)
export TZ=UTC
# shellcheck source=commands.sh
. "$HERE/commands.sh"
"files_$command"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
limit=400

fail() { echo "crash sweep $command: $*"; exit 1; }

# A machine ready for the command: made fresh, then the command's own setup.
fresh() {
  export M=$1 C=$1/drive_c
  "$win" --machine "$M" --display headless --script /dev/null > /dev/null 2>&1 || fail "no fresh machine"
  "setup_$command" || fail "setup failed"
}

run_command() {  # MACHINE [WIN_FAIL]
  local machine=$1 failures=${2:-}
  "script_$command" | WIN_FAIL="$failures" "$win" --machine "$machine" --display headless --script - \
    $(program_"$command") > "$tmp/transcript" 2> "$tmp/stderr"
}

fresh "$tmp/before"
cp -a "$tmp/before" "$tmp/after"
run_command "$tmp/after" || fail "the command does not run to its end without a crash: $(cat "$tmp/stderr")"

# cmp, where both missing counts as the same.
same() { if [ -e "$1" ] || [ -e "$2" ]; then cmp -s "$1" "$2"; fi; }

# Which side each watched file is on: b (as before), a (as after), e (either: the command does
# not change it), or x (neither: cut, missing, or something else).
sides() {
  local f side
  for f in "${FILES[@]}" "${ATOMIC[@]}"; do
    side=x
    if same "$1/drive_c/$f" "$tmp/before/drive_c/$f"; then
      side=b
      same "$1/drive_c/$f" "$tmp/after/drive_c/$f" && side=e
    elif same "$1/drive_c/$f" "$tmp/after/drive_c/$f"; then
      side=a
    fi
    printf '%s' "$side"
  done
}

leftovers() {
  find "$1" \( -path "$1/drive_*" -o -path "$1/disk*" \) \( -iname '*.$r?' -o -iname 'replace?.jr?' \
    -o -iname '*.vrn' -o -iname '*.bk$' -o -iname 'varnock.jr?' -o -iname '*.gr[no]' \) -print
}

crossed=no
for ((n = 1; n <= limit; n++)); do
  machine=$tmp/at-$n
  cp -a "$tmp/before" "$machine"
  code=0
  run_command "$machine" "crash:$n" || code=$?
  if [ "$code" = 0 ]; then
    ((n > 1)) || fail "the command made no disk operation"
    [ "$(sides "$machine")" = "$(sides "$tmp/after")" ] || fail "run $n (one past the last operation) differs from a run without crash"
    [ -z "$(leftovers "$machine")" ] || fail "run $n left $(leftovers "$machine")"
    echo "crash sweep $command: $((n - 1)) operations, each a crash that the next start put right"
    exit 0
  fi
  [ "$code" = 137 ] || fail "crash:$n ended with $code, not 137: $(cat "$tmp/stderr")"
  grep -q "^win: crash at disk operation $n: " "$tmp/stderr" || fail "crash:$n: no crash at operation $n: $(cat "$tmp/stderr")"
  # The next start: the session's own, with no program run, which puts every program's files
  # right.
  "$win" --machine "$machine" --display headless --no-shell --script /dev/null > /dev/null 2>&1 ||
    fail "the start after crash:$n failed"
  found=$(sides "$machine")
  [[ $found != *x* ]] || fail "after crash:$n a file is neither as before nor as after ($found, in the order of ${FILES[*]} ${ATOMIC[*]}; crashed at $(cat "$tmp/stderr"))"
  if ((${#ATOMIC[@]} > 0)); then
    set_sides=${found:${#FILES[@]}}
    set_sides=${set_sides//e/}
    case $set_sides in
      '' | *a*b* | *b*a*) [ -z "$set_sides" ] || fail "after crash:$n the set is torn ($found)" ;;
      *a*) crossed=yes ;;
      *b*) [ $crossed = no ] || fail "after crash:$n the set is as before, after an earlier crash left it as after" ;;
    esac
  fi
  left=$(leftovers "$machine")
  [ -z "$left" ] || fail "after crash:$n and the next start, left behind: $left"
  rm -rf "$machine"
done
fail "the command did not end within $limit operations"
