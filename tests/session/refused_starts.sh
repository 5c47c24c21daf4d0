#!/usr/bin/env bash
# Command lines and machines that win must refuse, each with exit code 2 or 1 and a message that
# says what is wrong, instead of running a session that does nothing.
set -u
win=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$win" --machine "$tmp/machine" --display headless --script /dev/null > /dev/null 2>&1 || { echo "no machine"; exit 1; }
fail=0
expect() {  # expect CODE MESSAGE -- ARGS...
  local want=$1 message=$2
  shift 3
  "$win" "$@" > "$tmp/out" 2>&1
  local code=$?
  if [ "$code" -ne "$want" ] || ! grep -qF -- "$message" "$tmp/out"; then
    echo "win $* ended with $code, expected $want and \"$message\":"; cat "$tmp/out"; fail=1
  fi
}
mkdir "$tmp/folder"
expect 2 "the script $tmp/folder is a folder" -- --machine "$tmp/machine" --display headless --script "$tmp/folder"
printf '[drives]\nC=drive_c\nC=drive_d\n' > "$tmp/machine/machine.ini"
expect 1 "machine.ini:3: drive C is mapped twice (first on line 2)" -- --machine "$tmp/machine" --display headless --script /dev/null
printf '[drives]\nC=drive_c\000junk\n' > "$tmp/machine/machine.ini"
expect 1 "machine.ini:2: the folder of drive C holds the byte 0x00" -- --machine "$tmp/machine" --display headless --script /dev/null
exit $fail
