#!/usr/bin/env bash
# The Windows release of a build (preset windows) as a Windows user gets it: the zip and the NSIS
# installer. Each check is one CTest test labelled "installer" (cmake/PackageChecks.cmake registers one
# per line of "--list"). Two fixtures: "make" (cpack makes the zip and the installer; the zip is
# unpacked), and "install" (a throw-away Wine prefix of the build folder, the installer run silently
# into it) with "uninstall" as its cleanup.
#
#   installer_check.sh --list                                 the checks, "NAME  what it checks" a line
#   installer_check.sh BUILD_DIR CPACK SHORTCUT_TARGET NAME   one check; exit 0 passed, 1 failed, 77 skipped
#
# SHORTCUT_TARGET is the Windows program that prints the target of a shortcut as the shell reads it. A
# check whose tools are missing is skipped (exit 77) with a line that names the Debian package.
set -euo pipefail
skip=77

checks() {
  cat <<'EOF'
make                         cpack makes the zip and the installer; the zip is unpacked
exist                        zip and installer exist
zip.contents                 zip holds the programs, licence and README
vexlorctl.stripped           vexlorctl.exe: stripped
vexlorctl.resources          vexlorctl.exe: icon, icon group, version information, manifest
vexlorctl.manifest           vexlorctl.exe: manifest (per-monitor DPI, UTF-8, as invoker, classic controls)
vexlorctl.imports            vexlorctl.exe: imports system DLLs only
vexlorctl.version            vexlorctl.exe: the project's version in its version information
vexlortool.stripped          vexlortool.exe: stripped
vexlortool.resources         vexlortool.exe: icon, icon group, version information, manifest
vexlortool.manifest          vexlortool.exe: manifest (per-monitor DPI, UTF-8, as invoker, classic controls)
vexlortool.imports           vexlortool.exe: imports system DLLs only
vexlortool.version           vexlortool.exe: the project's version in its version information
custom-folder                in a fresh Wine prefix of its own, /S /D=C:\VexlorTool installs there and the programs run
install                      in a fresh Wine prefix, the installer /S installs silently into Program Files
installed.files              installed programs and uninstaller are in Program Files\VexlorTool
installed.start-menu         the Start-menu entry "VexlorTool"
installed.shortcuts          every shortcut the installer made points at a file that is there; each program among them answers --version
installed.vexlorctl          installed vexlorctl.exe --version
installed.vexlortool         installed vexlortool.exe --version
uninstall                    the uninstaller, started from its shortcut's target with /S, removes the programs and the shortcuts
EOF
}

if [ "${1:-}" = --list ]; then
  checks
  exit 0
fi
[ $# -eq 4 ] || { echo "usage: installer_check.sh --list | BUILD_DIR CPACK SHORTCUT_TARGET NAME" >&2; exit 2; }
build=$1 cpack=$2 shortcut_target=$3 name=$4
work=$build/installer-check
limit=${VEXLOR_WINE_TIMEOUT:-120}
objdump=x86_64-w64-mingw32-objdump
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

need() { # need PROGRAM DEBIAN-PACKAGE: skip this check when the program is missing
  command -v "$1" >/dev/null && return 0
  echo "skipped: '$1' is not installed (apt-get install $2, or bash scripts/deps.sh test)"
  exit $skip
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/vexlortool-$version-windows-x64.zip
installer=$build/vexlortool-$version-windows-x64-setup.exe
top=$work/zip/vexlortool-$version-windows-x64
installed=$WINEPREFIX/drive_c/Program\ Files/VexlorTool

# The resource types of an .exe (objdump's type table: 3 icon, 14 icon group, 16 version, 24 manifest).
has_resources() {
  local table
  table=$("$objdump" -p "$1" | sed -n '/The .rsrc Resource Directory/,$p' | grep -E '^0[0-9a-f]{2}   Entry: ID:')
  for id in 0x000003 0x00000e 0x000010 0x000018; do
    grep -q "ID: $id" <<<"$table" || { echo "no resource of type $id in $1"; return 1; }
  done
}

# Every imported DLL is one that comes with Windows.
imports_system_dlls_only() {
  local dlls
  dlls=$("$objdump" -p "$1" | sed -n 's/^\tDLL Name: //p')
  [ -n "$dlls" ] || { echo "no imports found"; return 1; }
  if grep -viE '^(kernel32|user32|gdi32|gdiplus|comctl32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|msvcrt|ws2_32|winmm|version|imm32|uxtheme|bcrypt|setupapi|cfgmgr32|api-ms-win-.*)\.dll$' <<<"$dlls"; then
    echo "(not a system DLL)"
    return 1
  fi
}

is_stripped() {
  if "$objdump" -h "$1" | grep -E '\.debug_|\.stab'; then
    echo "(debug sections)"
    return 1
  fi
}

# The manifest as it is in the program (the text of resource type 24).
manifest_says() {
  local manifest
  manifest=$(strings -n 8 "$1" | sed -n '/<assembly/,/<\/assembly>/p')
  grep -q 'PerMonitorV2' <<<"$manifest" || { echo "no per-monitor DPI awareness"; return 1; }
  grep -q '<activeCodePage[^>]*>UTF-8<' <<<"$manifest" || { echo "no UTF-8 code page"; return 1; }
  grep -q 'asInvoker' <<<"$manifest" || { echo "no execution level"; return 1; }
  if grep -qi 'Common-Controls' <<<"$manifest"; then echo "asks for common controls 6"; return 1; fi
}

prints() { # prints EXPECTED COMMAND...: exit status 0 and exactly EXPECTED (without carriage returns)
  local expected=$1 out status=0
  shift
  out=$(timeout -k 5 "$limit" "$@" </dev/null | tr -d '\r') || status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status of: $*"; return 1; }
  [ "$out" = "$expected" ] || { echo "$* printed '$out', expected '$expected'"; return 1; }
}

# The shortcuts of the prefix (Unix paths, one a line), and those the installer added.
all_shortcuts() { find "$WINEPREFIX/drive_c" -iname '*.lnk' | sort; }
new_shortcuts() { all_shortcuts | comm -13 "$work/shortcuts-before.txt" -; }

# The Unix path of the file a shortcut points at.
target_of() {
  local windows
  windows=$(timeout -k 5 "$limit" wine "$shortcut_target" "$(winepath -w "$1")" </dev/null | tr -d '\r')
  [ -n "$windows" ] || { echo "$1: no target" >&2; return 1; }
  winepath -u "$windows"
}

make_release() {
  rm -f "$zip" "$installer"
  if command -v makensis >/dev/null; then
    (cd "$build" && "$cpack" -G "ZIP;NSIS") || return 1
  else
    echo "makensis is missing (apt-get install nsis): the zip only, the installer checks are skipped"
    (cd "$build" && "$cpack" -G ZIP) || return 1
  fi
  rm -rf "$work/zip"
  mkdir -p "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$zip")
}

fresh_prefix() {
  timeout -k 5 60 wineserver -k 2>/dev/null || true # this prefix's server only
  rm -rf "$WINEPREFIX"
  mkdir -p "$work"
  timeout -k 5 "$limit" wineboot -i </dev/null >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; return 1; }
  timeout 60 wineserver -w || true
}

install_fresh() {
  fresh_prefix || return 1
  all_shortcuts >"$work/shortcuts-before.txt"
  timeout -k 5 "$limit" wine "$installer" /S </dev/null || { echo "installer exit status $?"; return 1; }
  timeout 60 wineserver -w || true
}

# The installation folder given on the command line, in a prefix of its own that is removed again.
install_into_custom_folder() {
  export WINEPREFIX=$work/prefix-custom
  fresh_prefix || return 1
  local status=0
  timeout -k 5 "$limit" wine "$installer" /S '/D=C:\VexlorTool' </dev/null || { echo "installer exit status $?"; status=1; }
  timeout 60 wineserver -w || true
  [ "$status" -eq 0 ] && prints "vexlorctl $version" wine 'C:\VexlorTool\vexlorctl.exe' --version || status=1
  [ "$status" -eq 0 ] && prints "vexlortool $version" wine 'C:\VexlorTool\vexlortool.exe' --version || status=1
  timeout -k 5 60 wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  return "$status"
}

every_shortcut_starts() {
  local lnk target found=0 uninstaller=0 failed=0
  while IFS= read -r lnk; do
    found=1
    target=$(target_of "$lnk") || { failed=1; continue; }
    echo "$(basename "$lnk") -> $target"
    [ -f "$target" ] || { echo "  that file is not there"; failed=1; continue; }
    case $(basename "$target") in
      Uninstall.exe) uninstaller=1 ;; # started with /S by the uninstall check
      *.exe) prints "$(basename "$target" .exe) $version" wine "$(winepath -w "$target")" --version || failed=1 ;;
      *) echo "  not a program"; failed=1 ;;
    esac
  done < <(new_shortcuts)
  [ "$found" -eq 1 ] || { echo "the installer made no shortcut"; return 1; }
  [ "$uninstaller" -eq 1 ] || { echo "no shortcut to the uninstaller"; failed=1; }
  [ "$failed" -eq 0 ]
}

uninstall_from_shortcut() {
  local lnk uninstaller=""
  while IFS= read -r lnk; do
    [ "$(basename "$lnk")" = Uninstall.lnk ] && uninstaller=$(target_of "$lnk")
  done < <(new_shortcuts)
  [ -n "$uninstaller" ] || { echo "no Uninstall.lnk among the new shortcuts"; return 1; }
  timeout -k 5 "$limit" wine "$(winepath -w "$uninstaller")" /S </dev/null || { echo "uninstaller exit status $?"; return 1; }
  timeout 60 wineserver -w || true
  # The uninstaller runs on from a copy of itself: wait for it to remove the files.
  for _ in $(seq 100); do
    [ -e "$installed/vexlorctl.exe" ] || [ -n "$(new_shortcuts)" ] || break
    sleep 0.2
  done
  timeout -k 5 60 wineserver -k 2>/dev/null || true
  local left
  left=$( { [ ! -e "$installed/vexlorctl.exe" ] || echo "$installed/vexlorctl.exe"; [ ! -e "$installed/vexlortool.exe" ] || echo "$installed/vexlortool.exe"; new_shortcuts; } )
  [ -z "$left" ] || { echo "left behind:"; echo "$left"; return 1; }
}

what=$(checks | awk -v n="$name" '$1 == n { $1 = ""; sub(/^ +/, ""); print }')
[ -n "$what" ] || { echo "installer_check.sh: no check '$name' (see --list)" >&2; exit 2; }
echo "$what"
case $name in
  make | exist | zip.* | vexlorctl.* | vexlortool.*) ;;
  *) need wine wine; need makensis nsis ;;
esac
case $name in
  make) make_release ;;
  exist)
    test -f "$zip" || { echo "missing: $zip"; exit 1; }
    if command -v makensis >/dev/null; then test -f "$installer" || { echo "missing: $installer"; exit 1; }; fi ;;
  zip.contents)
    for f in vexlorctl.exe vexlortool.exe LICENSE.txt README.md; do
      test -f "$top/$f" || { echo "missing in the zip: $f"; exit 1; }
    done ;;
  *.stripped | *.resources | *.manifest | *.imports | *.version)
    need "$objdump" binutils-mingw-w64-x86-64
    need strings binutils
    exe=$top/${name%%.*}.exe
    case ${name#*.} in
      stripped) is_stripped "$exe" ;;
      resources) has_resources "$exe" ;;
      manifest) manifest_says "$exe" ;;
      imports) imports_system_dlls_only "$exe" ;;
      version) strings -el "$exe" | grep -qxF "$version" || { echo "no '$version' in the version information"; exit 1; } ;;
    esac ;;
  custom-folder) install_into_custom_folder ;;
  install) install_fresh ;;
  installed.files)
    for f in vexlorctl.exe vexlortool.exe Uninstall.exe; do
      test -f "$installed/$f" || { echo "missing: $installed/$f"; exit 1; }
    done ;;
  installed.start-menu)
    new_shortcuts | grep -q '/Start Menu/Programs/VexlorTool/VexlorTool\.lnk$' ||
      { echo "no Start Menu/Programs/VexlorTool/VexlorTool.lnk among the new shortcuts:"; new_shortcuts; exit 1; } ;;
  installed.shortcuts) every_shortcut_starts ;;
  installed.vexlorctl | installed.vexlortool)
    program=${name#installed.}
    prints "$program $version" wine "C:\\Program Files\\VexlorTool\\$program.exe" --version ;;
  uninstall) uninstall_from_shortcut ;;
esac
