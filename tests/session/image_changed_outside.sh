#!/usr/bin/env bash
# A session left open while the emulator changes the image (the workflow with the web display):
# the next command sees the image as it is now, not the files unpacked at the start.
set -u
win=$1
tmp=$(mktemp -d)
trap 'exec 3>&- 2> /dev/null; rm -rf "$tmp"' EXIT
machine=$tmp/machine
"$win" --machine "$machine" --script /dev/null > /dev/null 2>&1 || { echo "no machine"; exit 1; }
mkdir -p "$tmp/c/WINDOWS/SYSTEM"
printf '@ECHO OFF\r\nPATH C:\\DOS;C:\\WINDOWS\r\n' > "$tmp/c/AUTOEXEC.BAT"
printf 'FILES=30\r\n' > "$tmp/c/CONFIG.SYS"
printf '[windows]\r\nload=\r\n' > "$tmp/c/WINDOWS/WIN.INI"
printf '[drivers]\r\ntimer=timer.drv\r\n' > "$tmp/c/WINDOWS/SYSTEM.INI"
printf 'driver\r\n' > "$tmp/c/WINDOWS/SYSTEM/VGA.DRV"
image=$tmp/c.img
mkfs.fat -C -F 16 "$image" 16384 > /dev/null
mcopy -s -m -i "$image" "$tmp/c"/* ::/

fifo=$tmp/script
mkfifo "$fifo"
"$win" --machine "$machine" --no-shell --drive "C=image:$image" --script - 'V:\VARNOCK\VARNOCK.EXE' \
  < "$fifo" > "$tmp/out" 2> "$tmp/err" &
session=$!
exec 3> "$fifo"
# Waits until the transcript has the line, for at most ten seconds.
shows() { for _ in $(seq 100); do grep -qF -- "$1" "$tmp/out" && return 0; sleep 0.1; done; return 1; }
fail=0
printf 'click 203\nclick 1\n' >&3
shows 'caption="Backup complete"' || { echo "no backup:"; cat "$tmp/out" "$tmp/err"; exit 1; }
printf 'click 1\n' >&3
shows 'end BACKUPFILESDLG' || { echo "the backup did not end"; exit 1; }
# The emulator's installer, while the session stays open.
printf 'driver\r\n' > "$tmp/NEWSND.DRV"
mcopy -m -i "$image" "$tmp/NEWSND.DRV" ::/WINDOWS/SYSTEM/NEWSND.DRV
printf 'click 208\ntype 301 "Sound"\nclick 1\nclick 1\nclick 1\nclose\n' >&3
shows 'task exit NOTEPAD.EXE' || { echo "no compare:"; cat "$tmp/out" "$tmp/err"; fail=1; }
exec 3>&-
wait "$session"
report=$machine/drive_c/VARNOCK/COMPARE.VRC
if ! grep -q '^NEWSND.DRV' "$report" 2> /dev/null; then
  echo "the report does not show the driver added while the session was open:"; cat "$report"; fail=1
fi
exit $fail
