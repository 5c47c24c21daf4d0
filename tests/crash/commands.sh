# The commands that crash sweeps end at every disk operation (sweep.sh). For each COMMAND:
#   setup_COMMAND    prepares the fresh machine $M (drive C at $C) before the command
#   script_COMMAND   writes the headless script that runs the command
#   program_COMMAND  the options and program given to win
#   files_COMMAND    sets FILES (each on its own as before or as after) and ATOMIC (all on one
#                    side together), paths under drive C
# shellcheck disable=SC2034

CRASH_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REAL=$CRASH_HERE/../fixtures/real-win31

# A previous backup set, earlier .BAK files and a folder for Save Settings.
varnock_machine() {
  local f
  for f in AUTOEXEC CONFIG WIN SYSTEM WINDIR SYSDIR; do printf 'previous %s.VRB\r\n' $f > "$C/VARNOCK/$f.VRB"; done
  for f in AUTOEXEC CONFIG WINDOWS/WIN WINDOWS/SYSTEM; do printf 'earlier .BAK of %s\r\n' $f > "$C/$f.BAK"; done
  touch -d '1994-03-07 09:05:30' "$C"/VARNOCK/*.VRB
  mkdir -p "$C/BK"
}
CONFIG_FILES=(AUTOEXEC.BAT CONFIG.SYS WINDOWS/WIN.INI WINDOWS/SYSTEM.INI)
BAK_FILES=(AUTOEXEC.BAK CONFIG.BAK WINDOWS/WIN.BAK WINDOWS/SYSTEM.BAK)
BACKUP_SET=(VARNOCK/AUTOEXEC.VRB VARNOCK/CONFIG.VRB VARNOCK/WIN.VRB VARNOCK/SYSTEM.VRB VARNOCK/WINDIR.VRB
            VARNOCK/SYSDIR.VRB)

setup_backup() { varnock_machine; }
script_backup() { printf 'click 203\nclick 1\nclick 1\n'; }
program_backup() { echo '--no-shell C:\VARNOCK\VARNOCK.EXE'; }
files_backup() { FILES=("${CONFIG_FILES[@]}" "${BAK_FILES[@]}" VARNOCK/VARNOCK.INI); ATOMIC=("${BACKUP_SET[@]}"); }

setup_restore() { varnock_machine; }
script_restore() { printf 'click 204\nclick 1\nclick 1\n'; }
program_restore() { echo '--no-shell C:\VARNOCK\VARNOCK.EXE'; }
files_restore() { FILES=("${BACKUP_SET[@]}" VARNOCK/VARNOCK.INI); ATOMIC=("${CONFIG_FILES[@]}" "${BAK_FILES[@]}"); }

setup_save() { varnock_machine; }
script_save() { printf 'type 209 "C:\\BK"\nclick 211\n'; }
program_save() { echo '--no-shell C:\VARNOCK\VARNOCK.EXE'; }
files_save() { FILES=(VARNOCK/VARNOCK.INI); ATOMIC=(); }

# The real WIN.INI and SYSTEM.INI, each with a line twice.
setup_optimize() {
  { cat "$REAL/WIN.INI"; printf '[windows]\r\nBeep=yes\r\nBeep=yes\r\n'; } > "$C/WINDOWS/WIN.INI"
  { printf '[boot]\r\nshell=progman.exe\r\n'; cat "$REAL/SYSTEM.INI"; } > "$C/WINDOWS/SYSTEM.INI"
  printf 'an older WIN.OBK\r\n' > "$C/WINDOWS/WIN.OBK"
}
script_optimize() { printf 'click 101\nkey ENTER\n'; }
program_optimize() { echo '--no-shell C:\WINDOWS\OPTIMIZE.EXE'; }
files_optimize() { FILES=(WINDOWS/WIN.BAK WINDOWS/SYSTEM.BAK); ATOMIC=(WINDOWS/WIN.INI WINDOWS/SYSTEM.INI WINDOWS/WIN.OBK WINDOWS/SYSTEM.OBK); }

setup_sysedit() {
  cp "$REAL/SYSTEM.INI" "$C/WINDOWS/SYSTEM.INI"
  printf 'an older copy\r\n' > "$C/WINDOWS/SYSTEM.SYD"
}
script_sysedit() { printf 'type 100 "[boot]\\nshell=progman.exe\\n"\nmenu "File" "Save"\n'; }
program_sysedit() { echo '--no-shell C:\WINDOWS\SYSTEM\SYSEDIT.EXE'; }
files_sysedit() { FILES=(WINDOWS/SYSTEM.INI WINDOWS/SYSTEM.SYD WINDOWS/WIN.INI); ATOMIC=(); }

setup_notepad() { mkdir -p "$C/DOCS"; printf 'Dear Ann,\r\nsee you.\r\n' > "$C/DOCS/LETTER.TXT"; }
script_notepad() { printf 'type 15 "Dear Ann,\\nsee you soon.\\n"\nmenu "File" "Save"\n'; }
program_notepad() { echo '--no-shell C:\WINDOWS\NOTEPAD.EXE C:\DOCS\LETTER.TXT'; }
files_notepad() { FILES=(DOCS/LETTER.TXT); ATOMIC=(); }

# A group save: an item added to the Varnock group over DDE.
setup_progman() { :; }
script_progman() {
  printf 'run C:\\TESTS\\DDECLI.EXE PROGMAN PROGMAN [ShowGroup(Varnock,1)][AddItem(C:\\VARNOCK\\order.frm,Order)]\nclick 1\n'
}
program_progman() { :; }  # Program Manager as the shell
files_progman() { FILES=(WINDOWS/VARNOCK.GRP); ATOMIC=(); }

# Over an installation whose every file has changed since.
setup_install() {
  local f
  for f in VARNOCK.EXE BWCC.DLL VARNOCKH.HLP VARNOCK.INI README.TXT ORDER.FRM; do
    printf 'installed earlier: %s\r\n' $f > "$C/VARNOCK/$f"
  done
}
script_install() { printf 'click 20\nclick 1\nclick 1\n'; }
program_install() { echo 'A:\INSTALL.EXE'; }
files_install() {
  FILES=(VARNOCK/VARNOCK.EXE VARNOCK/BWCC.DLL VARNOCK/VARNOCKH.HLP VARNOCK/VARNOCK.INI VARNOCK/README.TXT
         VARNOCK/ORDER.FRM WINDOWS/VARNOCK.GRP)
  ATOMIC=()
}

# A comparison over an earlier report of the same name, which the person agrees to overwrite.
setup_compare() {
  local V=$C/VARNOCK W=$C/WINDOWS
  cp -p "$C/AUTOEXEC.BAT" "$V/AUTOEXEC.VRB"
  cp -p "$C/CONFIG.SYS" "$V/CONFIG.VRB"
  cp -p "$W/WIN.INI" "$V/WIN.VRB"
  cp -p "$W/SYSTEM.INI" "$V/SYSTEM.VRB"
  printf '.  (DIR)\r\n..  (DIR)\r\n' > "$V/WINDIR.VRB"
  printf '.  (DIR)\r\n..  (DIR)\r\n' > "$V/SYSDIR.VRB"
  printf '[sb16]\r\nport=220\r\n' >> "$W/WIN.INI"
  touch -d '1994-03-08 10:00:00' "$W/WIN.INI"
  printf 'an earlier report\r\n' > "$V/COMPARE.VRC"
}
script_compare() { printf 'click 208\nclick 1\nclick 6\nclick 1\nclick 1\n'; }
program_compare() { echo '--no-shell C:\VARNOCK\VARNOCK.EXE'; }
files_compare() { FILES=(VARNOCK/COMPARE.VRC); ATOMIC=(); }
