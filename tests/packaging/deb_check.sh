#!/usr/bin/env bash
# The Debian packages of a build (preset package), checked as an installer sees them. Each check is one
# CTest test labelled "package" (cmake/PackageChecks.cmake registers one per line of "--list"); the
# check "make" is their fixture: it makes the packages with cpack and unpacks both (dpkg -x) into a
# fresh folder of the build, as dpkg would install them.
#
#   deb_check.sh --list                 the checks, one "NAME  what it checks" a line
#   deb_check.sh BUILD_DIR CPACK NAME   one check; exit 0 passed, 1 failed, 77 skipped
#
# A check whose tools are missing is skipped (exit 77) with a line that names the Debian package.
set -euo pipefail
skip=77

checks() {
  cat <<'EOF'
make                      cpack makes vexlorctl and vexlortool .deb files; unpacked as dpkg would install them
exist                     the packages exist under their Debian file names
vexlorctl.fields          vexlorctl: Package, Version, Architecture
vexlorctl.depends         vexlorctl: computed Depends
vexlorctl.section         vexlorctl: Section, Maintainer, summary
vexlortool.fields         vexlortool: Package, Version, Architecture
vexlortool.depends        vexlortool: computed Depends
vexlortool.section        vexlortool: Section, Maintainer, summary
vexlorctl.libmodbus       vexlorctl: depends on libmodbus
vexlortool.qt             vexlortool: depends on Qt 6 Widgets
vexlorctl.contents        vexlorctl: contents, nothing outside /usr
vexlortool.contents       vexlortool: contents, nothing outside /usr
installed.vexlorctl       installed vexlorctl --version
installed.vexlor-sim      installed vexlor-sim --help
installed.vexlortool      installed vexlortool --version
man.vexlorctl             man page vexlorctl opens
man.vexlor-sim            man page vexlor-sim opens
man.vexlortool            man page vexlortool opens
man.vexlorctl.sections    man page vexlorctl: options, exit status 130, EXAMPLES, ENVIRONMENT
man.vexlortool.windows    man page vexlortool: the context menu's windows and the config.ini keys
desktop.validate          desktop-file-validate vexlortool.desktop
desktop.exec              desktop entry starts the menu launcher
icons.png                 icon PNG files are PNG images of their size
completion.subcommands    completion: subcommands
completion.options        completion: options
completion.command-options  completion: subcommand options
completion.com-names      completion: COM names
completion.raw            completion: raw's subcommands after a global option
completion.format         completion: the values of --format
readme.links              installed README: every relative link resolves inside its own package
lintian                   lintian: no errors (warnings are shown)
EOF
}

if [ "${1:-}" = --list ]; then
  checks
  exit 0
fi
[ $# -eq 3 ] || { echo "usage: deb_check.sh --list | BUILD_DIR CPACK NAME" >&2; exit 2; }
build=$1 cpack=$2 name=$3
work=$build/package-check
root=$work/root

need() { # need PROGRAM DEBIAN-PACKAGE: skip this check when the program is missing
  command -v "$1" >/dev/null && return 0
  echo "skipped: '$1' is not installed (apt-get install $2, or bash scripts/deps.sh package)"
  exit $skip
}
need dpkg-deb dpkg

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
cli=$build/vexlorctl_${version}_${arch}.deb
gui=$build/vexlortool_${version}_${arch}.deb
deb_of() { [ "$1" = vexlorctl ] && echo "$cli" || echo "$gui"; }

field_is() { # field_is DEB FIELD VALUE
  local got
  got=$(dpkg-deb -f "$1" "$2")
  [ "$got" = "$3" ] || { echo "$2 is '$got', expected '$3'"; return 1; }
}

field_matches() { # field_matches DEB FIELD REGEX
  local got
  got=$(dpkg-deb -f "$1" "$2")
  grep -qE -- "$3" <<<"$got" || { echo "$2 is '$got', expected to match '$3'"; return 1; }
}

has_files() { # has_files DEB PATH...: each path is in the archive; nothing lies outside /usr
  local listing missing=0
  listing=$(dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./|/|')
  shift
  for path in "$@"; do
    grep -qxF -- "$path" <<<"$listing" || { echo "missing: $path"; missing=1; }
  done
  if grep -vE '^/usr(/|$)|^/$' <<<"$listing"; then
    echo "(files outside /usr)"
    missing=1
  fi
  [ "$missing" -eq 0 ]
}

prints() { # prints EXPECTED COMMAND...: the command exits 0 and prints exactly EXPECTED
  local expected=$1 out
  shift
  out=$("$@") || { echo "exit status $?"; return 1; }
  [ "$out" = "$expected" ] || { echo "printed '$out', expected '$expected'"; return 1; }
}

mentions() { # mentions TEXT COMMAND...: the command exits 0 and prints TEXT somewhere
  local text=$1 out
  shift
  out=$("$@") || { echo "exit status $?"; return 1; }
  grep -qF -- "$text" <<<"$out" || { echo "no '$text' in:"; echo "$out"; return 1; }
}

# The COM names come from a port folder of the check's own and an empty device folder: no device of this
# machine is opened.
completes() { # completes "WORDS..." EXPECTED...: the completion of the last word offers each EXPECTED
  local line=$1 out
  shift
  out=$(PATH="$root/usr/bin:$PATH" VEXLOR_PORTS_DIR="$work/ports" VEXLOR_DEV_DIR="$work/dev" bash -c '
    source "$1/usr/share/bash-completion/completions/vexlorctl"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _vexlorctl
    printf "%s\n" "${COMPREPLY[@]}"' _ "$root" "$line")
  for word in "$@"; do
    grep -qxF -- "$word" <<<"$out" || { echo "'$line' did not offer '$word'; offered:"; echo "$out"; return 1; }
  done
}

make_packages() {
  need dpkg-shlibdeps dpkg-dev
  rm -f "$build"/*.deb
  (cd "$build" && "$cpack" -G DEB) || return 1
  rm -rf "$work"
  mkdir -p "$root" "$work/ports" "$work/dev"
  dpkg -x "$cli" "$root"
  dpkg -x "$gui" "$root"
  ln -s /dev/null "$work/ports/COM4"
  ln -s /dev/null "$work/ports/COM12"
}

doc_files() { for f in copyright changelog.gz README.md.gz README.Debian LICENSE; do echo "/usr/share/doc/$1/$f"; done; }

man_page_opens() {
  zcat "$root/usr/share/man/man1/$1.1.gz" |
    { if command -v man >/dev/null; then man -l -P cat - 2>/dev/null; else cat; fi; }
}

pngs_of_their_size() {
  local s
  for s in 16 48 256; do
    file "$root/usr/share/icons/hicolor/${s}x${s}/apps/vexlortool.png" | grep -q "PNG image data, $s x $s" ||
      { echo "${s}x${s}/apps/vexlortool.png is not a $s x $s PNG image"; return 1; }
  done
}

readme_links_resolve() { # readme_links_resolve PACKAGE: README's relative links name files of PACKAGE
  local doc=/usr/share/doc/$1 listing link target missing=0
  listing=$(dpkg-deb -c "$(deb_of "$1")" | awk '{ print $6 }' | sed 's|^\./|/|')
  while read -r link; do
    target=$(realpath -m "$doc/${link%%#*}")
    grep -qxF -- "$target" <<<"$listing" || { echo "$1: README links to $link, not in the package"; missing=1; }
  done < <(zcat "$root$doc/README.md.gz" | grep -oE '\]\([^)[:space:]]+\)' | sed 's/^](//; s/)$//' |
    grep -vE '^(#|[a-z][a-z0-9+.-]*:)' | sort -u)
  [ "$missing" -eq 0 ]
}

lintian_errors() {
  local out=$work/lintian.txt
  if lintian --fail-on error --tag-display-limit 0 "$cli" "$gui" >"$out" 2>&1; then
    echo "$(grep -c '^W:' "$out" || true) warnings"
    grep '^W:' "$out" || true
  else
    grep -v 'running with root privileges' "$out"
    return 1
  fi
}

what=$(checks | awk -v n="$name" '$1 == n { $1 = ""; sub(/^ +/, ""); print }')
[ -n "$what" ] || { echo "deb_check.sh: no check '$name' (see --list)" >&2; exit 2; }
echo "$what"
case $name in
  make) make_packages ;;
  exist) test -f "$cli" -a -f "$gui" || { echo "missing: $cli or $gui"; exit 1; } ;;
  *.fields)
    package=${name%.fields}
    field_is "$(deb_of "$package")" Package "$package" && field_is "$(deb_of "$package")" Version "$version" &&
      field_is "$(deb_of "$package")" Architecture "$arch" ;;
  *.depends) field_matches "$(deb_of "${name%.depends}")" Depends '(^|, )libc6 \(>= [0-9.]+\).*libstdc\+\+6' ;;
  *.section)
    deb=$(deb_of "${name%.section}")
    field_is "$deb" Section electronics && field_matches "$deb" Maintainer '.+ <.+@.+>' &&
      field_matches "$deb" Description '^[a-z].{10,79}$' ;;
  vexlorctl.libmodbus) field_matches "$cli" Depends 'libmodbus5' ;;
  vexlortool.qt) field_matches "$gui" Depends 'libqt6widgets6' ;;
  vexlorctl.contents)
    mapfile -t docs < <(doc_files vexlorctl)
    has_files "$cli" /usr/bin/vexlorctl /usr/bin/vexlor-sim \
      /usr/share/man/man1/vexlorctl.1.gz /usr/share/man/man1/vexlor-sim.1.gz \
      /usr/share/bash-completion/completions/vexlorctl /usr/share/zsh/vendor-completions/_vexlorctl \
      "${docs[@]}" ;;
  vexlortool.contents)
    mapfile -t docs < <(doc_files vexlortool)
    icons=()
    for size in 16 22 24 32 48 64 128 256; do icons+=("/usr/share/icons/hicolor/${size}x${size}/apps/vexlortool.png"); done
    has_files "$gui" /usr/bin/vexlortool /usr/share/applications/vexlortool.desktop \
      /usr/libexec/vexlortool/vexlortool-menu /usr/share/man/man1/vexlortool.1.gz \
      /usr/share/icons/hicolor/scalable/apps/vexlortool.svg "${icons[@]}" "${docs[@]}" ;;
  installed.vexlorctl) prints "vexlorctl $version" "$root/usr/bin/vexlorctl" --version ;;
  installed.vexlor-sim) mentions "--fault" "$root/usr/bin/vexlor-sim" --help ;;
  installed.vexlortool) prints "vexlortool $version" "$root/usr/bin/vexlortool" --version ;;
  man.vexlorctl.sections)
    for text in --no-backup --format --change-address 130 EXAMPLES "EXIT STATUS" ENVIRONMENT VEXLOR_PORT FILES; do
      mentions "$text" man_page_opens vexlorctl || exit 1
    done ;;
  man.vexlortool.windows)
    for text in Trend Traffic Ports About English PortConfig BaudRateConfig Language; do
      mentions "$text" man_page_opens vexlortool || exit 1
    done ;;
  man.*) mentions "${name#man.}" man_page_opens "${name#man.}" ;;
  desktop.validate)
    need desktop-file-validate desktop-file-utils
    desktop-file-validate "$root/usr/share/applications/vexlortool.desktop" ;;
  desktop.exec)
    mentions "Exec=/usr/libexec/vexlortool/vexlortool-menu" cat "$root/usr/share/applications/vexlortool.desktop" ;;
  icons.png)
    need file file
    pngs_of_their_size ;;
  completion.subcommands) completes "vexlorctl st" status stop ;;
  completion.options) completes "vexlorctl --po" --port ;;
  completion.command-options) completes "vexlorctl status --w" --watch ;;
  completion.com-names) completes "vexlorctl --port CO" COM4 COM12 ;;
  completion.raw) completes "vexlorctl --port COM4 raw w" write write16 write32 ;;
  completion.format) completes "vexlorctl read --format " text json csv ;;
  readme.links) readme_links_resolve vexlorctl && readme_links_resolve vexlortool ;;
  lintian)
    need lintian lintian
    lintian_errors ;;
esac
