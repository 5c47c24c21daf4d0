# Sourced by the generated fault scenarios' setup and check.

# A previous set of six files, each with contents and a time of its own; $M/previous keeps
# a copy of each.
make_previous_set() {
  mkdir -p "$M/previous"
  for f in AUTOEXEC CONFIG WIN SYSTEM WINDIR SYSDIR; do
    printf 'previous %s\r\n' $f > "$C/VARNOCK/$f.VRB"
  done
  touch -d '1994-03-07 09:05:30' "$C"/VARNOCK/*.VRB
  cp -p "$C"/VARNOCK/*.VRB "$M/previous/"
}

# After a failed backup the previous set is whole (or there is none, when there was none),
# and nothing is left under a holding name or in a journal.
check_previous_set() {
  local f
  for f in "$M"/previous/*.VRB; do
    [ -e "$f" ] || continue
    if [ -d "$f" ]; then [ -d "$C/VARNOCK/${f##*/}" ]; continue; fi
    cmp "$f" "$C/VARNOCK/${f##*/}"
    [ "$(stat -c %Y "$f")" = "$(stat -c %Y "$C/VARNOCK/${f##*/}")" ]
  done
  [ "$(find "$M" -path "$M/previous" -prune -o -iname '*.vr[b$n]' -print | wc -l)" = \
    "$(find "$M/previous" -name '*.VRB' 2> /dev/null | wc -l)" ]
  [ -z "$(find "$C" -iname 'varnock.jr?')" ]
}
