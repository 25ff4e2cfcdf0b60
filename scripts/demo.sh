#!/usr/bin/env bash
# The main job once built. With VEXLOR_PORT (COMn or a device path) it works with that drive; without it
# it starts the drive simulator with three drives on one line (addresses 1-3), published as COM1 in a
# private port folder, and works with that. With a display it opens the GUI with that port
# preselected; without one it shows the CLI at work, and with the simulator a list save of the three.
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
  export XDG_STATE_HOME=$work/state # the backups of simulated drives stay out of the real ones
  # One flash file per drive: flash-slave1.txt ... flash-slave3.txt
  "$bin/sim/vexlor-sim" --com 1 --slave 1-3 --state "$work/flash.txt" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.05; done
  if [ ! -s "$work/sim.out" ]; then cat "$work/sim.err" >&2; exit 1; fi
  echo "No drive given (VEXLOR_PORT): using the drive simulator on $(head -n1 "$work/sim.out"), published as COM1,"
  echo "with three drives on the line at addresses 1, 2 and 3."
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

# A fleet without hardware: the parameters of drive 1 saved to all three drives of the simulated line,
# each keeping its own address.
if [ -n "$sim_pid" ]; then
  "$bin/cli/vexlorctl" --port "$port" --slave 1 read --json >"$work/master.json"
  echo "\$ vexlorctl --port $port --slave 1 read --json > master.json"
  echo "\$ vexlorctl --port $port --slave 1-3 save master.json"
  (cd "$work" && "$bin/cli/vexlorctl" --port "$port" --slave 1-3 save master.json)
  echo "\$ vexlorctl --port $port --slave 1-3 compare master.json"
  (cd "$work" && "$bin/cli/vexlorctl" --port "$port" --slave 1-3 compare master.json)
fi
