#!/usr/bin/env bash
# The fixtures of the Windows tests under Wine (tests/windows/CMakeLists.txt registers them with CTest):
#   wine_fixture.sh prefix-setup               a fresh Wine prefix in $WINEPREFIX, its dialog faces mapped
#                                              to a face with the Chinese glyphs of the captions
#   wine_fixture.sh prefix-cleanup             ends the prefix's wine server and removes the prefix
#   wine_fixture.sh sim-start SIM N [OPTION]   the simulator SIM on a pseudo-terminal, linked as COM<N> of
#                                              the prefix; returns once it answers
#   wine_fixture.sh sim-stop N                 stops the simulator of COM<N>
# The simulators run in the background; their pid and output files sit beside the prefix.
set -euo pipefail
: "${WINEPREFIX:?the fixtures need WINEPREFIX}"
state=$(dirname "$WINEPREFIX")/state
limit=${VEXLOR_WINE_TIMEOUT:-120} # seconds for any one wine call

prefix_setup() {
  for tool in wine wineboot wineserver; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install wine wine64)" >&2; exit 2; }
  done
  [ ! -d "$WINEPREFIX" ] || (timeout 30 wineserver -k 2>/dev/null || true)
  rm -rf "$WINEPREFIX" "$state"
  mkdir -p "$(dirname "$WINEPREFIX")" "$state"
  local start=$SECONDS
  timeout "$limit" wineboot -i </dev/null >"$state/wineboot.log" 2>&1 ||
    { cat "$state/wineboot.log" >&2; echo "wineboot failed" >&2; exit 1; }
  echo "new prefix in $((SECONDS - start)) s"

  # The dialog faces ("Trebuchet MS", "MS Shell Dlg", and Tahoma of message boxes and tool tips) resolve
  # to a face with the Chinese glyphs; Wine draws the window frames itself, so a display without a window
  # manager shows captions and borders.
  local cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  if [ -f "$cjk_font" ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    ln -sf "$cjk_font" "$WINEPREFIX/drive_c/windows/Fonts/wqy-microhei.ttc"
  else
    echo "$cjk_font is missing (apt-get install fonts-wqy-microhei): Chinese captions show as boxes" >&2
  fi
  # A program with an application manifest makes Wine reset "MS Shell Dlg" to "Tahoma" in the
  # prefix; substitutions do not chain, so Wine's own caption painting (MS Shell Dlg bold) would miss
  # the Chinese glyphs. The replacement makes "Tahoma" itself the CJK face.
  cat >"$state/gui.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Trebuchet MS"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="WenQuanYi Micro Hei"
REG
  (cd "$state" && timeout "$limit" wine regedit /S gui.reg </dev/null >"$state/regedit.log" 2>&1) ||
    { cat "$state/regedit.log" >&2; echo "the prefix's font settings failed" >&2; exit 1; }
  # COM ports the tests take as missing or as their own must not be mapped by Wine to a device.
  for n in 5 6 7 8 9 10; do
    if [ -e "$WINEPREFIX/dosdevices/com$n" ]; then
      echo "COM$n is mapped by Wine to $(readlink "$WINEPREFIX/dosdevices/com$n"); it must stay free" >&2
      exit 1
    fi
  done
}

prefix_cleanup() {
  timeout 30 wineserver -k 2>/dev/null || true # this prefix's server only
  rm -rf "$WINEPREFIX" "$state"
}

sim_start() {
  local sim=$1 n=$2
  shift 2
  [ -x "$sim" ] || { echo "no simulator at $sim (build the Linux preset's vexlor-sim)" >&2; exit 2; }
  mkdir -p "$state"
  local out=$state/sim$n.out err=$state/sim$n.err
  rm -f "$out" "$err" "$WINEPREFIX/dosdevices/com$n"
  # Detached, with its own output files, so CTest does not wait for it.
  setsid "$sim" --link "$WINEPREFIX/dosdevices/com$n" "$@" >"$out" 2>"$err" </dev/null &
  echo $! >"$state/sim$n.pid"
  for _ in $(seq 100); do
    if [ -s "$out" ] && [ -L "$WINEPREFIX/dosdevices/com$n" ]; then
      echo "COM$n: $(head -1 "$out")"
      return 0
    fi
    kill -0 "$(cat "$state/sim$n.pid")" 2>/dev/null || break
    sleep 0.05
  done
  cat "$err" >&2
  echo "the simulator for COM$n did not start" >&2
  exit 1
}

sim_stop() {
  local n=$1 pidfile=$state/sim$1.pid
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || true
  # Gone, or a zombie that nobody has reaped yet (the fixture that started it has ended).
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ] || break
    sleep 0.05
  done
  rm -f "$pidfile" "$WINEPREFIX/dosdevices/com$n"
}

case ${1:-} in
  prefix-setup) prefix_setup ;;
  prefix-cleanup) prefix_cleanup ;;
  sim-start) shift; sim_start "$@" ;;
  sim-stop) sim_stop "$2" ;;
  *) echo "usage: $0 prefix-setup|prefix-cleanup|sim-start SIM N [OPTION...]|sim-stop N" >&2; exit 2 ;;
esac
