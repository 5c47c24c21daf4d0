#!/usr/bin/env bash
# A session killed with -9 cannot remove its temporary folder; the next session removes it.
set -u
win=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fifo=$tmp/script
mkfifo "$fifo"
"$win" --machine "$tmp/machine" --no-shell --display headless --script - 'C:\TESTS\KEYS.EXE' < "$fifo" > "$tmp/out" 2>&1 &
killed=$!
exec 3> "$fifo"
echo windows >&3
for _ in $(seq 100); do grep -q "^> windows" "$tmp/out" && break; sleep 0.1; done
# The folder whose lock the session holds open.
folder=$(for fd in /proc/"$killed"/fd/*; do readlink "$fd"; done 2>/dev/null | grep -o '^/tmp/win-session-[^/]*' | head -n 1)
kill -9 "$killed"
wait "$killed" 2>/dev/null
exec 3>&-
if [ -z "$folder" ] || [ ! -d "$folder" ]; then echo "no temporary folder of the killed session found"; exit 1; fi
"$win" --machine "$tmp/machine" --display headless --script /dev/null > /dev/null 2>&1
if [ -d "$folder" ]; then echo "the killed session's folder $folder is still there"; exit 1; fi
exit 0
