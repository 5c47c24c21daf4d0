# Sourced by the generated fault scenarios' setup and check.
. "$(dirname "${BASH_SOURCE[0]}")/../fixture.sh"

# Every configuration file was written since the backup, so that each has both passes.
make_changed_machine() {
  small_windows
  take_set
  printf 'SET SOUND=C:\\SB16\r\n' >> "$C/AUTOEXEC.BAT"
  printf 'DEVICE=C:\\SB16\\CTSB16.SYS\r\n' >> "$C/CONFIG.SYS"
  printf '[sb16]\r\nport=220\r\n' >> "$W/WIN.INI"
  printf 'wave=sb16snd.drv\r\n' >> "$W/SYSTEM.INI"
  written_later "$C/AUTOEXEC.BAT" "$C/CONFIG.SYS" "$W/WIN.INI" "$W/SYSTEM.INI"
  printf 'an earlier report\r\n' > "$C/VARNOCK/COMPARE.VRC"
  mkdir -p "$M/set"
  cp -p "$C"/VARNOCK/*.VRB "$C/VARNOCK/COMPARE.VRC" "$M/set/"
}

# After a run that stopped, no report is left to pass for a whole one: the earlier report is as
# it was, the set too, and no holding file or journal is left (by the next start at the latest).
check_no_report() {
  [ "$(find "$C" -iname '*.vrc')" = "$C/VARNOCK/COMPARE.VRC" ]
  for f in "$M"/set/*; do cmp "$f" "$C/VARNOCK/${f##*/}"; done
  "$BUILD/bin/win" --machine "$M" --display headless --no-shell --script /dev/null > /dev/null
  [ -z "$(find "$C" -iname '*.$r?' -o -iname 'replace?.jr?')" ]
}
