# Sourced by the generated crash scenarios. setup runs the command twice before the scenario's
# own session: whole on a copy of the machine ($AFTER, the files as the command leaves them),
# and on the machine itself with the session ending at disk operation $CRASH_AT. The scenario's
# session is then the next start, and check compares the files with $M/before and $AFTER.
AFTER=$M.after
FILES=(AUTOEXEC.BAT CONFIG.SYS WINDOWS/WIN.INI WINDOWS/SYSTEM.INI
       AUTOEXEC.BAK CONFIG.BAK WINDOWS/WIN.BAK WINDOWS/SYSTEM.BAK VARNOCK/VARNOCK.INI)
SET=(VARNOCK/AUTOEXEC.VRB VARNOCK/CONFIG.VRB VARNOCK/WIN.VRB VARNOCK/SYSTEM.VRB VARNOCK/WINDIR.VRB VARNOCK/SYSDIR.VRB)

prepare() {
  for f in "${SET[@]}"; do printf 'previous %s\r\n' "$f" > "$C/$f"; done
  for f in AUTOEXEC CONFIG WINDOWS/WIN WINDOWS/SYSTEM; do printf 'earlier .BAK of %s\r\n' "$f" > "$C/$f.BAK"; done
  touch -d '1994-03-07 09:05:30' "$C"/VARNOCK/*.VRB
  mkdir -p "$C/BK"
  mkdir -p "$M/before"
  cp -a "$C/." "$M/before/"
}

# The command's script in the first two sessions.
command_script() {
  case $COMMAND in
    backup) printf 'click 203\nclick 1\nclick 1\n' ;;
    restore) printf 'click 204\nclick 1\nclick 1\n' ;;
    save) printf 'type 209 "C:\\BK"\nclick 211\n' ;;
  esac
}

run_command() {
  prepare
  cp -a "$M" "$AFTER"
  command_script | "$BUILD/bin/win" --machine "$AFTER" --display headless --script - --no-shell 'C:\VARNOCK\VARNOCK.EXE' > /dev/null
  local code=0
  command_script | WIN_FAIL="crash:$CRASH_AT" "$BUILD/bin/win" --machine "$M" --display headless --script - \
    --no-shell 'C:\VARNOCK\VARNOCK.EXE' > /dev/null 2> "$M.crash" || code=$?
  # Past the last operation the command simply completes.
  [ "$code" = 137 ] || [ "$code" = 0 ]
}

same() { cmp -s "$1" "$2"; }
# Both missing counts as the same.
same_or_absent() { if [ -e "$1" ] || [ -e "$2" ]; then same "$1" "$2"; fi; }

# Every file is whole, as before the command or as after it: each configuration file, .BAK
# file and the settings file on its own, the backup set as a whole. $SIDE says which side the
# command must have ended on at this crash point (the journal's commit is the turning point).
check_files() {
  local f side=$SIDE
  for f in "${FILES[@]}"; do
    same_or_absent "$C/$f" "$M/before/$f" || same_or_absent "$C/$f" "$AFTER/drive_c/$f"
  done
  local tree=$M/before
  [ "$side" = before ] || tree=$AFTER/drive_c
  for f in "${SET[@]}" "${FILES[@]}"; do same_or_absent "$C/$f" "$tree/$f"; done
  # No holding file, new file or journal is left.
  [ -z "$(find "$C" -iname '*.vr$' -o -iname '*.vrn' -o -iname '*.bk$' -o -iname '*.ba$' -o -iname 'varnock.jr?' -o -iname 'varnock.$$$')" ]
}
