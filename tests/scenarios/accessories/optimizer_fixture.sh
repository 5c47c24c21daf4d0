# Sourced by the optimizer scenarios' setup and check: a WIN.INI and a SYSTEM.INI with lines
# to clean, Restore's WIN.BAK (which the optimizer never touches), an earlier WIN.OBK of the
# optimizer's own, and the files as cleaning must leave them. Bytes above 0x7F
# are code page 1252 (0xE9 e acute, 0x80 the euro sign).
W=$C/WINDOWS
F=$M/fixture

write_fixture() {
  mkdir -p "$F"
  printf '%s\r\n' \
    '; before any section' '; before any section' \
    '[windows]' 'load=' 'run=' 'load=' 'Beep=yes' '' \
    '[Empty]' '' \
    '[fonts]' 'Arial (TrueType)=ARIAL.FOT' 'arial (truetype)=ARIAL.FOT' 'Arial (TrueType)=ARIAL.FOT ' \
    'Arial (TrueType)=ARIAL.FOT' \
    $'[Caf\xe9]' $'sCurrency=\x80' $'sCurrency=\x80' \
    '[windows]' 'load=' \
    '[Last]' > "$F/WIN.INI"
  printf '%s\r\n' \
    '; before any section' \
    '[windows]' 'load=' 'run=' 'Beep=yes' '' \
    '[fonts]' 'Arial (TrueType)=ARIAL.FOT' 'arial (truetype)=ARIAL.FOT' 'Arial (TrueType)=ARIAL.FOT ' \
    $'[Caf\xe9]' $'sCurrency=\x80' \
    '[windows]' 'load=' > "$F/WIN.CLEANED"
  # The last line has no line end; removing it gives the line before it the last place.
  printf '[boot]\r\nshell=progman.exe\r\ndrivers=mmsystem.dll\r\nshell=progman.exe\r\n[386Enh]\r\ndevice=*vpicd\r\ndevice=*vpicd' \
    > "$F/SYSTEM.INI"
  printf '[boot]\r\nshell=progman.exe\r\ndrivers=mmsystem.dll\r\n[386Enh]\r\ndevice=*vpicd\r\n' > "$F/SYSTEM.CLEANED"
  printf 'an earlier WIN.BAK\r\n' > "$F/WIN.BAK"
  printf 'an earlier WIN.OBK\r\n' > "$F/WIN.OBK"
  cp "$F/WIN.INI" "$F/SYSTEM.INI" "$F/WIN.BAK" "$F/WIN.OBK" "$W/"
  rm -f "$W/SYSTEM.BAK" "$W/SYSTEM.OBK"
}

same() { cmp "$1" "$2" || { echo "$2 differs from $1"; return 1; }; }

no_leftovers() {
  local left
  left=$(find "$C" -iname '*.$r?' -o -iname 'replace?.jr?')
  [ -z "$left" ] || { echo "left behind: $left"; return 1; }
}

check_cleaned() {
  same "$F/WIN.CLEANED" "$W/WIN.INI"
  same "$F/SYSTEM.CLEANED" "$W/SYSTEM.INI"
  same "$F/WIN.INI" "$W/WIN.OBK"
  same "$F/SYSTEM.INI" "$W/SYSTEM.OBK"
  same "$F/WIN.BAK" "$W/WIN.BAK"
  [ ! -e "$W/SYSTEM.BAK" ] || { echo "SYSTEM.BAK was made"; return 1; }
  no_leftovers
}

check_untouched() {
  same "$F/WIN.INI" "$W/WIN.INI"
  same "$F/SYSTEM.INI" "$W/SYSTEM.INI"
  same "$F/WIN.BAK" "$W/WIN.BAK"
  same "$F/WIN.OBK" "$W/WIN.OBK"
  [ ! -e "$W/SYSTEM.BAK" ] || { echo "SYSTEM.BAK was made"; return 1; }
  [ ! -e "$W/SYSTEM.OBK" ] || { echo "SYSTEM.OBK was made"; return 1; }
  no_leftovers
}
