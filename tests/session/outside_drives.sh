#!/usr/bin/env bash
# An emulator's drive that cannot be used is refused before the session starts, with a message
# that says what was looked for; one that can is taken, a partitioned image's first partition
# when no partition is named, and a killed session's copy beside the image is removed.
set -u
win=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
machine=$tmp/machine
"$win" --machine "$machine" --script /dev/null > /dev/null 2>&1 || { echo "no machine"; exit 1; }

# Folders: one without a Windows directory, one with it under another name, in lower case.
mkdir -p "$tmp/empty" "$tmp/other/win31/system"
# Images: FAT16 without a partition table; one partition of a partition table; text.
mkfs.fat -C -F 16 "$tmp/plain.img" 16384 > /dev/null
mmd -i "$tmp/plain.img" ::/WINDOWS
python3 - "$tmp/parted.img" <<'PY'
import struct, sys
size, start = 16 * 1024 * 1024, 63
mbr = bytearray(512)
mbr[446:462] = struct.pack('<B3sB3sII', 0x80, b'\x01\x01\x00', 0x06, b'\xfe\xff\xff', start, size // 512 - start)
mbr[510:512] = b'\x55\xaa'
with open(sys.argv[1], 'wb') as image:
    image.write(mbr)
    image.truncate(size)
PY
mkfs.fat -F 16 --offset 63 "$tmp/parted.img" $(( (16 * 1024 * 1024 / 512 - 63) / 2 )) > /dev/null
printf 'drive z: file="%s" partition=1\n' "$tmp/parted.img" > "$tmp/mtoolsrc"
MTOOLSRC=$tmp/mtoolsrc mmd z:/WINDOWS 2> /dev/null
yes 'no disk' | head -c 1048576 > "$tmp/noise.img"

# exit code | what win must say on standard error | its options
cases=(
  "1|drive C: ($tmp/empty) holds no Windows directory: C:\\WINDOWS was looked for|--drive C=$tmp/empty"
  "1|drive C: ($tmp/other) holds no Windows directory: C:\\WIN95 was looked for|--drive C=$tmp/other --windows C:\\WIN95"
  "0|drive C: is the folder $tmp/other for this session; the machine's own C: is V:|--drive C=$tmp/other --windows C:\\WIN31"
  "1|drive C: no folder $tmp/missing|--drive C=$tmp/missing"
  "1|drive C: no disk image $tmp/missing.img|--drive C=image:$tmp/missing.img"
  "1|drive C: $tmp/noise.img holds no FAT file system: neither the whole image nor its first partition is FAT12 or FAT16|--drive C=image:$tmp/noise.img"
  "1|drive C: $tmp/parted.img has no partition 2|--drive C=image:$tmp/parted.img@2"
  "1|drive C: $tmp/plain.img has no partition|--drive C=image:$tmp/plain.img@1"
  "1|drive C: $tmp/noise.img has no partition table, so no partition 3|--drive C=image:$tmp/noise.img@3"
  "0|drive C: is the disk image $tmp/parted.img (partition 1) for this session|--drive C=image:$tmp/parted.img"
  "0|drive C: is the disk image $tmp/parted.img (partition 1) for this session|--drive C=image:$tmp/parted.img@1"
  "0|drive C: is the disk image $tmp/plain.img for this session; the machine's own C: is V:|--drive C=image:$tmp/plain.img"
  "1|drive V: is taken|--drive C=image:$tmp/plain.img --drive V=$tmp/empty"
  "2|a partition is a number from 1 to 4, not 5|--drive C=image:$tmp/plain.img@5"
  "2|--drive is LETTER=FOLDER or LETTER=image:FILE[@N], not C:|--drive C:"
)
fail=0
for entry in "${cases[@]}"; do
  IFS='|' read -r want message options <<< "$entry"
  read -r -a args <<< "$options"
  "$win" --machine "$machine" --script /dev/null "${args[@]}" > "$tmp/out" 2>&1
  code=$?
  if [ "$code" != "$want" ] || ! grep -qF -- "$message" "$tmp/out"; then
    echo "$options: exit $code (expected $want), said:"; cat "$tmp/out"; echo "expected: $message"; fail=1
  fi
done

# A copy that a killed session left beside the image while it wrote it goes at the next start;
# files of other names stay.
printf 'half a copy' > "$tmp/.plain.img.varnock-Ab12Cd"
printf 'mine' > "$tmp/.plain.img.varnock-notes"
"$win" --machine "$machine" --script /dev/null --drive "C=image:$tmp/plain.img" > "$tmp/out" 2>&1
if [ -e "$tmp/.plain.img.varnock-Ab12Cd" ] || [ ! -e "$tmp/.plain.img.varnock-notes" ]; then
  echo "the copies beside the image:"; ls -A "$tmp"; fail=1
fi
exit $fail
