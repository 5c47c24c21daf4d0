#!/usr/bin/env bash
# A second session on a machine that already runs one refuses with a clear message, and the
# first goes on undisturbed.
set -u
win=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
machine=$tmp/machine
fifo=$tmp/script
mkfifo "$fifo"
"$win" --machine "$machine" --no-shell --script - < "$fifo" > "$tmp/first.out" 2>&1 &
first=$!
exec 3> "$fifo"
for _ in $(seq 50); do [ -f "$machine/machine.ini" ] && break; sleep 0.1; done
sleep 0.5
"$win" --machine "$machine" --script /dev/null > "$tmp/second.out" 2>&1
code=$?
echo windows >&3
exec 3>&-
wait "$first"
firstCode=$?
fail=0
if [ "$code" -eq 0 ]; then echo "the second session started (exit 0)"; fail=1; fi
if ! grep -q "another session is already running on the machine" "$tmp/second.out"; then
  echo "no clear message:"; cat "$tmp/second.out"; fail=1
fi
if [ "$firstCode" -ne 0 ] || ! grep -qx "> windows" "$tmp/first.out"; then
  echo "the first session was disturbed (exit $firstCode):"; cat "$tmp/first.out"; fail=1
fi
exit $fail
