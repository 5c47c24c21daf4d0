# Sourced by the compare scenarios' setup and check.

# Writes standard input to the file with CR LF line ends.
crlf() { sed 's/$/\r/' > "$1"; }

# A small Windows directory, C:\WIN, whose listings are short enough to write out in full,
# with configuration files dated before the backup.
small_windows() {
  W=$C/WIN
  mkdir -p "$W/SYSTEM"
  sed -i 's/^directory=.*/directory=C:\\WIN/' "$M/machine.ini"
  crlf "$C/AUTOEXEC.BAT" <<'TEXT'
@ECHO OFF
PROMPT $P$G
PATH C:\DOS;C:\WINDOWS
SET TEMP=C:\TEMP
TEXT
  crlf "$W/WIN.INI" <<'TEXT'
[windows]
load=
Beep=yes

[Desktop]
Wallpaper=(None)
TEXT
  crlf "$W/SYSTEM.INI" <<'TEXT'
[boot]
shell=progman.exe

[drivers]
timer=timer.drv
TEXT
  printf 'driver\r\n' > "$W/SYSTEM/VGA.DRV"
  touch -d '1994-03-07 09:00:00' "$C/AUTOEXEC.BAT" "$C/CONFIG.SYS" "$W/WIN.INI" "$W/SYSTEM.INI"
}

# The backup set of the small Windows directory in C:\VARNOCK, as Backup writes it: copies
# that keep their files' times, and the two listings.
take_set() {
  V=$C/VARNOCK
  cp -p "$C/AUTOEXEC.BAT" "$V/AUTOEXEC.VRB"
  cp -p "$C/CONFIG.SYS" "$V/CONFIG.VRB"
  cp -p "$W/WIN.INI" "$V/WIN.VRB"
  cp -p "$W/SYSTEM.INI" "$V/SYSTEM.VRB"
  printf '.  (DIR)\r\n..  (DIR)\r\nSYSTEM  (DIR)\r\nSYSTEM.INI\r\nWIN.INI\r\n' > "$V/WINDIR.VRB"
  printf '.  (DIR)\r\n..  (DIR)\r\nVGA.DRV\r\n' > "$V/SYSDIR.VRB"
  touch -d '1994-03-07 09:30:00' "$V/WINDIR.VRB" "$V/SYSDIR.VRB"
}

# Gives a file a time after the backup, as an installer's write would.
written_later() { touch -d '1994-03-08 10:00:00' "$@"; }

# The report is exactly the expected one.
report_is() { cmp "$HERE/$1" "$2"; }
