#!/usr/bin/env bash
# Runs one scenario: a fresh machine in a temporary folder, the scenario's script on the
# headless display, and its transcript compared with the expected one.
#
# A scenario folder holds:
#   script      the headless script                      (required)
#   expected    the transcript it must print              (required)
#   setup       bash run first, with $M the machine folder, $C its drive C, $HERE the scenario,
#               $BUILD the build folder (its fixtures/ holds files that only scenarios use);
#               exit code 77 skips the scenario (saying why on standard output)
#   env         VAR=value lines exported for the session (WIN_FAIL for injected failures)
#   program     the PROGRAM [ARGS] given to win after the options
#   options     more options for win, before PROGRAM, as bash words with $M, $C and $HERE
#               expanded (an emulator's drive: --drive "C=$M/emulator/c.img")
#   exitcode    the exit code win must end with (0 when absent)
#   filter      sed -E expressions applied to the transcript before it is compared, for lines
#               that hold the time of day (the check can test those against the files)
#   check       bash run last, with the same variables and $TRANSCRIPT, the unfiltered
#               transcript, and $ERRORS, what win wrote on standard error; it fails the
#               scenario by failing
#   repeat      run the scenario this many times, each on a fresh machine
#   shell       present when the session starts Program Manager (C:\WINDOWS\PROGMAN.EXE) as
#               the shell; without it every scenario runs with --no-shell, so that it shows
#               only the programs it is about
set -uo pipefail
win=$1
HERE=$2
BUILD=$(cd "$(dirname "$win")/.." && pwd)
export HERE BUILD
repeat=1
[ -f "$HERE/repeat" ] && repeat=$(cat "$HERE/repeat")

run_once() {
  local tmp
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  export M=$tmp/machine C=$tmp/machine/drive_c
  export TZ=UTC
  if ! "$win" --machine "$M" --display headless --script /dev/null > "$tmp/boot.out" 2>&1; then
    echo "could not make a fresh machine:"; cat "$tmp/boot.out"; return 1
  fi
  if [ -f "$HERE/setup" ]; then
    bash -e "$HERE/setup"
    local setupCode=$?
    # A setup that cannot make what the scenario is about here (a device needs root) skips it.
    [ "$setupCode" = 77 ] && exit 77
    [ "$setupCode" = 0 ] || { echo "setup failed"; return 1; }
  fi
  local program=()
  [ -f "$HERE/program" ] && read -r -a program < "$HERE/program"
  [ -f "$HERE/shell" ] || program=(--no-shell "${program[@]}")
  local options=()
  [ -f "$HERE/options" ] && eval "options=($(cat "$HERE/options"))"
  (
    if [ -f "$HERE/env" ]; then set -a; . "$HERE/env"; set +a; fi
    "$win" --machine "$M" --display headless --script "$HERE/script" "${options[@]}" "${program[@]}"
  ) > "$tmp/transcript" 2> "$tmp/stderr"
  local code=$? want=0
  [ -f "$HERE/exitcode" ] && want=$(cat "$HERE/exitcode")
  local compared=$tmp/transcript
  if [ -f "$HERE/filter" ]; then
    compared=$tmp/transcript.filtered
    sed -E -f "$HERE/filter" "$tmp/transcript" > "$compared"
  fi
  export TRANSCRIPT=$tmp/transcript ERRORS=$tmp/stderr
  local ok=0
  if ! cmp -s "$HERE/expected" "$compared"; then
    echo "transcript differs (expected | actual):"
    diff -y -W 200 "$HERE/expected" "$compared"
    ok=1
  fi
  if [ "$code" != "$want" ]; then
    echo "exit code $code, expected $want"; ok=1
  fi
  if [ $ok -ne 0 ] && [ -s "$tmp/stderr" ]; then echo "stderr:"; cat "$tmp/stderr"; fi
  if [ -f "$HERE/check" ] && ! bash -e "$HERE/check"; then
    echo "check failed"; ok=1
  fi
  return $ok
}

for ((i = 1; i <= repeat; i++)); do
  run_once || { [ "$repeat" -gt 1 ] && echo "(run $i of $repeat)"; exit 1; }
done
