#!/usr/bin/env bash
# The main job once built. With VEXLOR_PORT (COMn or a device path) it works with that drive; without it
# it starts the drive simulator, published as COM1 in a private port folder, and works with that.
# With a display it opens the GUI with that port preselected; without one it shows the CLI at work.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${VEXLOR_DEMO_BUILD:-$PWD/build/release} # the programs of scripts/run
work=$(mktemp -d /tmp/vexlortool-demo.XXXXXX)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

port=${VEXLOR_PORT:-}
if [ -z "$port" ]; then
  export VEXLOR_PORTS_DIR=$work/ports
  "$bin/sim/vexlor-sim" --com 1 --state "$work/drive-flash.json" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
  echo "No drive given (VEXLOR_PORT): using the drive simulator on $(head -n1 "$work/sim.out"), published as COM1."
  port=COM1
fi
slave=${VEXLOR_SLAVE:-1}

if [ -n "${DISPLAY:-}" ] && [ -x "$bin/app/vexlortool" ]; then
  # The GUI remembers its port in config.ini in its working directory: preselect ours.
  num=${port#COM}
  if [ "$num" != "$port" ]; then printf '[PortConfig]\nport=%s\n[BaudRateConfig]\nBaudRate=9600\n' "$num" >"$work/config.ini"; fi
  (cd "$work" && "$bin/app/vexlortool")
  exit 0
fi

ctl() { echo "\$ vexlorctl --port $port --slave $slave $*"; "$bin/cli/vexlorctl" --port "$port" --slave "$slave" "$@"; }
ctl --trace raw read 3000 4
ctl read
ctl forward 3200
ctl status --watch 500 --count 4
