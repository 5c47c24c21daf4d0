# Sourced by the emulator scenarios' setup and check: a Windows 3.1 C: drive as an emulator
# keeps it, from the configuration files and listings of a real installation in real-win31/
# (its WIN.INI and SYSTEM.INI byte for byte, a small file for every name it listed), as a
# DOSBox folder with lower-case names ($E/dosbox) or a FAT16 disk image ($E/c.img). The
# machine's own C: ($C) is V: in these sessions and holds the backup set in V:\VARNOCK.
E=$M/emulator
REAL=$HERE/../real-win31

# windows_tree DIR [lower]: the C: drive's files in DIR, with lower-case names when asked.
windows_tree() {
  local root=$1 case=${2:-upper} name
  name() { if [ "$case" = lower ]; then echo "$1" | tr 'A-Z' 'a-z'; else echo "$1"; fi; }
  local windows=$root/$(name WINDOWS) system
  system=$windows/$(name SYSTEM)
  mkdir -p "$system"
  printf '@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS;C:\\WINDOWS\r\nSET TEMP=C:\\TEMP\r\n' > "$root/$(name AUTOEXEC.BAT)"
  printf 'FILES=30\r\nBUFFERS=20\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\n' > "$root/$(name CONFIG.SYS)"
  while read -r entry; do
    entry=${entry%$'\r'}
    case $entry in
      */) mkdir -p "$windows/$(name "${entry%/}")" ;;
      ?*) printf '%s\r\n' "$entry" > "$windows/$(name "$entry")" ;;
    esac
  done < "$REAL/WINDOWS.LST"
  while read -r entry; do
    entry=${entry%$'\r'}
    case $entry in
      */) mkdir -p "$system/$(name "${entry%/}")" ;;
      ?*) printf '%s\r\n' "$entry" > "$system/$(name "$entry")" ;;
    esac
  done < "$REAL/SYSTEM.LST"
  cp "$REAL/WIN.INI" "$windows/$(name WIN.INI)"
  cp "$REAL/SYSTEM.INI" "$windows/$(name SYSTEM.INI)"
  find "$root" -exec touch -d '1994-03-07 09:00:00' {} +
}

# make_image IMG DIR: a FAT16 image holding DIR's files, as an emulator's hard disk.
make_image() {
  rm -f "$1"
  mkfs.fat -C -F 16 -n WIN31 "$1" 16384 > /dev/null
  mcopy -s -m -i "$1" "$2"/* ::/
}

# The DOSBox folder.
dosbox_folder() { windows_tree "$E/dosbox" lower; }

# The disk image, made from a folder that is then removed; $E/original keeps its files.
disk_image() {
  windows_tree "$E/original"
  make_image "$E/c.img" "$E/original"
}

# backup WHAT (a folder, or image:FILE): Backup in a session of its own, as the user takes it before an installation;
# the time of its listings is then fixed, for the date indicator of the session under test.
backup() {
  printf 'click 203\nclick 1\nclick 1\n' > "$M/backup.script"
  "$BUILD/bin/win" --machine "$M" --display headless --no-shell --drive "C=$1" \
    --script "$M/backup.script" 'V:\VARNOCK\VARNOCK.EXE' > "$M/backup.out" 2> "$M/backup.err"
  grep -q 'caption="Backup complete"' "$M/backup.out" || { cat "$M/backup.out" "$M/backup.err"; return 1; }
  touch -d '1994-03-07 09:30:00' "$C/VARNOCK/WINDIR.VRB" "$C/VARNOCK/SYSDIR.VRB"
}

# An installer's changes (a second sound card's), on files at hand: a line in AUTOEXEC.BAT and
# in SYSTEM.INI's [drivers]; the driver in SYSTEM and a new directory are made by the callers.
change_files() {
  local autoexec=$1 systemini=$2
  sed -i 's/^PATH C:\\DOS;C:\\WINDOWS/&;C:\\WINDOWS\\ULTRASND/' "$autoexec"
  sed -i 's/^\[drivers\]\r$/&\nWave1=ultrasnd.drv\r/' "$systemini"
  touch -d '1994-03-08 10:00:00' "$autoexec" "$systemini"
}

# The same changes made to the DOSBox folder.
install_in_folder() {
  local d=$E/dosbox
  change_files "$d/autoexec.bat" "$d/windows/system.ini"
  printf 'driver\r\n' > "$d/windows/system/ultrasnd.drv"
  mkdir "$d/windows/ultrasnd"
  printf 'readme\r\n' > "$d/windows/ultrasnd/readme.txt"
}

# The same changes made to the image through mtools, as the emulated installer would.
install_in_image() {
  local t=$E/install
  mkdir -p "$t"
  mtype -i "$E/c.img" ::/AUTOEXEC.BAT > "$t/AUTOEXEC.BAT"
  mtype -i "$E/c.img" ::/WINDOWS/SYSTEM.INI > "$t/SYSTEM.INI"
  change_files "$t/AUTOEXEC.BAT" "$t/SYSTEM.INI"
  printf 'driver\r\n' > "$t/ULTRASND.DRV"
  printf 'readme\r\n' > "$t/README.TXT"
  mcopy -o -m -i "$E/c.img" "$t/AUTOEXEC.BAT" ::/AUTOEXEC.BAT
  mcopy -o -m -i "$E/c.img" "$t/SYSTEM.INI" ::/WINDOWS/SYSTEM.INI
  mcopy -m -i "$E/c.img" "$t/ULTRASND.DRV" ::/WINDOWS/SYSTEM/ULTRASND.DRV
  mmd -i "$E/c.img" ::/WINDOWS/ULTRASND
  mcopy -m -i "$E/c.img" "$t/README.TXT" ::/WINDOWS/ULTRASND/README.TXT
}

# The report is exactly the expected one.
report_is() { cmp "$HERE/$1" "$2"; }

# The image's file (DOS path with slashes) holds exactly the bytes of the host file.
image_holds() { mtype -i "$E/c.img" "::/$1" | cmp - "$2"; }
