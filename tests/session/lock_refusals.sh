#!/usr/bin/env bash
# A machine whose session lock the session cannot open: one left by a session of another user,
# and a machine folder that is not writable for the user. The refusal names the file, the
# reason and what to do. As root, the session runs as the user nobody (root may open anything);
# otherwise the lock is made unreadable for its owner.
set -u
win=$1
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
machine=$tmp/machine
"$win" --machine "$machine" --display headless --script /dev/null > /dev/null 2>&1 || { echo "no machine"; exit 1; }
chmod -R a+rX "$tmp"
lock=$machine/.session.lock
fail=0
as_other=()
if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv > /dev/null || ! id nobody > /dev/null 2>&1; then echo "skipped: no setpriv or no user nobody"; exit 77; fi
  as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # The binary and its files must be reachable for nobody.
  "${as_other[@]}" test -x "$win" || { echo "skipped: $win is not reachable for nobody"; exit 77; }
  chmod 600 "$lock"
  owner=root
else
  chmod 000 "$lock"
  owner=$(id -un)
fi
expect() {  # expect TEXT...: each must be in what win said
  "${as_other[@]}" "$win" --machine "$machine" --display headless --script /dev/null > "$tmp/out" 2>&1
  local code=$?
  [ "$code" -ne 0 ] || { echo "the session started"; fail=1; }
  for text in "$@"; do
    grep -qF -- "$text" "$tmp/out" || { echo "no \"$text\" in:"; cat "$tmp/out"; fail=1; }
  done
}
expect "$lock" "EACCES" "belongs to $owner"
rm -f "$lock"
chmod 555 "$machine"
if [ "$(id -u)" = 0 ]; then
  expect "$lock" "EACCES" "not writable" "make it writable"
fi
exit $fail
