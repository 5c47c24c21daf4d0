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
  mkdir -p "$M/set"
  cp -p "$C"/VARNOCK/*.VRB "$M/set/"
}

# After a run that stopped, no report is left to pass for a whole one, and the set is as it was.
check_no_report() {
  [ -z "$(find "$C" -iname '*.vrc')" ]
  for f in "$M"/set/*.VRB; do cmp "$f" "$C/VARNOCK/${f##*/}"; done
}
