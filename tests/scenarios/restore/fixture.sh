# Sourced by the restore scenarios' setup and check. The machine gets a backup set in
# C:\VARNOCK whose copies differ from the configuration files, and the .BAK files of an
# earlier restore; $M/before keeps every one of these files as it was, with its time.
FILES=(AUTOEXEC.BAT CONFIG.SYS WINDOWS/WIN.INI WINDOWS/SYSTEM.INI)
COPIES=(VARNOCK/AUTOEXEC.VRB VARNOCK/CONFIG.VRB VARNOCK/WIN.VRB VARNOCK/SYSTEM.VRB)
BAKS=(AUTOEXEC.BAK CONFIG.BAK WINDOWS/WIN.BAK WINDOWS/SYSTEM.BAK)

make_set() {
  for i in 0 1 2 3; do
    printf 'backup copy of %s\r\n' "${FILES[i]}" > "$C/${COPIES[i]}"
    printf 'earlier .BAK of %s\r\n' "${FILES[i]}" > "$C/${BAKS[i]}"
    touch -d '1994-03-07 09:05:30' "$C/${COPIES[i]}"
    touch -d '1990-01-01 08:00:00' "$C/${BAKS[i]}"
    touch -d '1996-06-01 10:00:00' "$C/${FILES[i]}"
  done
  : > "$C/VARNOCK/WINDIR.VRB"
  : > "$C/VARNOCK/SYSDIR.VRB"
  touch -d '1994-03-07 09:05:30' "$C/VARNOCK/WINDIR.VRB" "$C/VARNOCK/SYSDIR.VRB"
  keep_before
}

# Copies the configuration files, the .BAK files and the set to $M/before.
keep_before() {
  mkdir -p "$M/before/WINDOWS" "$M/before/VARNOCK"
  for f in "${FILES[@]}" "${BAKS[@]}" "${COPIES[@]}"; do
    [ ! -e "$C/$f" ] || cp -p "$C/$f" "$M/before/$f"
  done
}

# Same bytes and same last-write time.
same() { cmp "$1" "$2" && [ "$(stat -c %Y "$1")" = "$(stat -c %Y "$2")" ]; }

# Nothing is left under a holding name.
no_holding_names() { [ -z "$(find "$C" -iname '*.ba$' -o -iname '*.bk$' -o -iname '*.vrn' -o -iname 'varnock.jr?')" ]; }

# Every file as it was before the restore; one that did not exist still does not.
check_untouched() {
  for f in "${FILES[@]}" "${BAKS[@]}" "${COPIES[@]}"; do
    if [ -e "$M/before/$f" ]; then same "$C/$f" "$M/before/$f"; else [ ! -e "$C/$f" ]; fi
  done
  no_holding_names
}

# Each configuration file as its copy in the set, its previous version in its .BAK file.
check_restored() {
  for i in 0 1 2 3; do
    same "$C/${FILES[i]}" "$M/before/${COPIES[i]}"
    same "$C/${BAKS[i]}" "$M/before/${FILES[i]}"
  done
  no_holding_names
}
