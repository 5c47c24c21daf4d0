#!/usr/bin/env bash
# The headless transcript is written line by line as it happens: a session killed with
# SIGKILL in the middle of a long script has left every line up to that moment, each whole,
# and nothing else (the same lines begin the transcript of the script run to its end).
set -u
win=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for _ in $(seq 60000); do echo windows; done > "$tmp/script"
session=("$win" --machine "$tmp/machine" --display headless --no-shell --script "$tmp/script" 'C:\WINDOWS\NOTEPAD.EXE')
"${session[@]}" > "$tmp/whole" 2>&1 || { echo "the script did not run:"; tail "$tmp/whole"; exit 1; }
"${session[@]}" > "$tmp/out" 2>&1 &
session=$!
for _ in $(seq 1000); do [ -s "$tmp/out" ] && break; sleep 0.005; done
kill -9 "$session"
wait "$session" 2> /dev/null
size=$(stat -c %s "$tmp/out")
if [ "$size" = 0 ] || [ "$(tail -c 1 "$tmp/out" | od -An -c | tr -d ' ')" != '\n' ]; then
  echo "the transcript left ends inside a line:"; tail -c 200 "$tmp/out"; exit 1
fi
head -c "$size" "$tmp/whole" | cmp - "$tmp/out" || { echo "the transcript left is not the beginning of the whole one"; exit 1; }
