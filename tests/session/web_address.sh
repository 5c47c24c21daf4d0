#!/usr/bin/env bash
# The web display's address: --port N listens there, and the machine keeps the token in its
# folder, readable by its owner only, so that the address stays the same from one session to
# the next; --new-token replaces it, and a kept token that others could read is not used.
# Wrong values of --port, and the options with the headless display, are refused.
set -u
win=$1
tmp=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2> /dev/null; rm -rf "$tmp"' EXIT
machine=$tmp/machine
fail=0
# A free port below the range that the kernel hands out to other programs' connections, so
# that nothing takes it between the sessions.
port=$(python3 -c 'import random, socket
while True:
    port = random.randrange(20000, 32000)
    try:
        socket.socket().bind(("127.0.0.1", port))
        print(port)
        break
    except OSError:
        pass')

# Starts a web session with the given options, prints its address and ends it with Ctrl-C.
address_of() {
  local out=$tmp/session.out
  "$win" --machine "$machine" --no-shell "$@" > "$out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  # Up to 30 s: a session starts slowly on a machine busy with other tests.
  for _ in $(seq 300); do grep -q "served at" "$out" && break; kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -INT "$pid" 2> /dev/null
  wait "$pid"
  sed -n 's/^The desktop is served at \([^ ]*\)$/\1/p' "$out"
}
token_mode() { stat -c %a "$machine/web-token"; }

first=$(address_of --port "$port")
second=$(address_of --port "$port")
case $first in
  "http://127.0.0.1:$port/?token="????????????????????????????????) ;;
  *) echo "the first address is '$first'"; fail=1 ;;
esac
[ "$first" = "$second" ] || { echo "the address changed from $first to $second"; fail=1; }
[ "$(token_mode)" = 600 ] || { echo "the kept token's mode is $(token_mode)"; fail=1; }

renewed=$(address_of --port "$port" --new-token)
[ -n "$renewed" ] && [ "$renewed" != "$first" ] || { echo "--new-token kept the address $renewed"; fail=1; }
[ "$(address_of --port "$port")" = "$renewed" ] || { echo "the new token was not kept"; fail=1; }

chmod 644 "$machine/web-token"
exposed=$(address_of --port "$port")
[ -n "$exposed" ] && [ "$exposed" != "$renewed" ] || { echo "a token that others could read was used again"; fail=1; }
[ "$(token_mode)" = 600 ] || { echo "the replaced token's mode is $(token_mode)"; fail=1; }

# A port that another program holds.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(); print(s.getsockname()[1], flush=True); time.sleep(60)' \
  > "$tmp/holder.port" &
pids+=("$!")
for _ in $(seq 50); do [ -s "$tmp/holder.port" ] && break; sleep 0.1; done
taken=$(cat "$tmp/holder.port")
timeout 20 "$win" --machine "$machine" --no-shell --port "$taken" > "$tmp/taken.out" 2>&1
code=$?
if [ "$code" -ne 1 ] || ! grep -q "cannot listen on 127.0.0.1:$taken: Address already in use" "$tmp/taken.out"; then
  echo "a port in use (exit $code):"; cat "$tmp/taken.out"; fail=1
fi

while IFS='|' read -r expected options; do
  # shellcheck disable=SC2086
  "$win" --machine "$machine" $options > "$tmp/refused.out" 2>&1
  code=$?
  if [ "$code" -ne 2 ] || ! grep -qF -- "$expected" "$tmp/refused.out"; then
    echo "win $options (exit $code):"; cat "$tmp/refused.out"; fail=1
  fi
done <<'CASES'
--port is a number from 1 to 65535, not 0|--port 0
--port is a number from 1 to 65535, not x|--port x
--port is a number from 1 to 65535, not 65536|--port 65536
--port needs a value|--port
--port and --new-token are for the web display|--port 8080 --script /dev/null
--port and --new-token are for the web display|--new-token --script /dev/null
CASES
exit $fail
