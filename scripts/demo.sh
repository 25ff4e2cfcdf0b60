#!/usr/bin/env bash
# The main job once built: read the drive's configuration with vexlorctl.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default
port=${VEXLOR_PORT:-COM1}
exec "$bin/cli/vexlorctl" --port "$port" --slave "${VEXLOR_SLAVE:-1}" --trace raw read 3000 4
