#!/usr/bin/env bash
# The package stage: builds the Debian package from ./build, checks its
# contents, dependencies and lintian, installs it with apt-get as a user
# would, runs the installed programs on the sample database, checks the menu
# entry, the manual page and the .fdb file type, and removes the package
# again. Needs root (apt-get); run after scripts/test.sh, which builds ./build.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

stage() { printf '== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }
fail() {
  echo "package stage: $*" >&2
  exit 1
}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# apt-get waits for another apt-get instead of failing on its lock.
apt_get() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }

stage "build and package"
./scripts/setup.sh
./scripts/install-packages.sh lintian desktop-file-utils
rm -rf build/package
(cd build && cpack -G DEB >/dev/null)
debs=(build/package/sqlcalistir_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in build/package"
deb="$root/${debs[0]}"
echo "$deb"

version=$(./build/cli/sqlcalistir-cli --version)
version=${version#sqlcalistir-cli }
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "package version $(dpkg-deb -f "$deb" Version), program version $version"

stage "contents"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort)
expected=$(
  {
    printf '%s\n' /usr/bin/sqlcalistir /usr/bin/sqlcalistir-cli \
      /usr/share/applications/sqlcalistir.desktop \
      /usr/share/bash-completion/completions/sqlcalistir-cli \
      /usr/share/doc/sqlcalistir/changelog.gz /usr/share/doc/sqlcalistir/copyright \
      /usr/share/icons/hicolor/scalable/apps/sqlcalistir.svg \
      /usr/share/man/man1/sqlcalistir-cli.1.gz /usr/share/man/man1/sqlcalistir.1.gz \
      /usr/share/mime/packages/sqlcalistir.xml
    for size in 16 22 24 32 48 64 128 256; do
      echo "/usr/share/icons/hicolor/${size}x${size}/apps/sqlcalistir.png"
    done
  } | sort
)
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  fail "the package's files differ from the list above (< expected, > in the package)"
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxlsxwriter4 \
  libfbclient2 firebird3.0-server-core qt6-translations-l10n; do
  grep -qxF "$package" <<<"$depends_names" || fail "Depends lacks $package"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
[ "$recommends" = "fonts-noto-cjk, fonts-noto-color-emoji" ] || fail "Recommends: $recommends"

stage "lintian"
# Errors fail the stage; the warnings left are explained in the README.
lintian --fail-on error --tag-display-limit 0 "$deb"

stage "install with apt-get"
if dpkg-query -W -f='${Status}' sqlcalistir 2>/dev/null | grep -q "install ok installed"; then
  apt_get purge sqlcalistir
fi
apt_get install "$deb"
trap 'apt_get purge sqlcalistir >/dev/null || true' EXIT
for program in sqlcalistir sqlcalistir-cli; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not on the path"
  [ "$("$program" --version)" = "$program $version" ] || fail "$program --version"
done

stage "the installed programs on the sample database"
work=$(mktemp -d)
trap 'rm -rf "$work"; apt_get purge sqlcalistir >/dev/null || true' EXIT
./build/tools/make-sample-db "$work/ornek.fdb" >/dev/null
for locale in C tr_TR.UTF-8; do
  rows=$(LC_ALL=$locale sqlcalistir-cli query "$work/ornek.fdb" \
    "SELECT COUNT(*) AS N FROM MUSTERILER WHERE AD_SOYAD IS NOT NULL" --format csv --quiet)
  [ "$(sed -n 1p <<<"$rows" | tr -d '\r')" = N ] && [ "$(sed -n 2p <<<"$rows" | tr -d '\r')" -gt 0 ] ||
    fail "query under $locale printed: $rows"
done
LC_ALL=tr_TR.UTF-8 sqlcalistir-cli query "$work/ornek.fdb" \
  "SELECT FIRST 3 MUSTERI_NO, AD_SOYAD, SEHIR FROM MUSTERILER ORDER BY MUSTERI_NO"
# The window starts with the database, runs until a SIGTERM and then shuts
# down in order: 128 + 15.
status=0
LC_ALL=tr_TR.UTF-8 QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 5 \
  sqlcalistir "$work/ornek.fdb" || status=$?
[ "$status" -eq 143 ] || fail "the installed window ended with status $status, not 143"

stage "menu entry, manual pages, file type"
desktop-file-validate /usr/share/applications/sqlcalistir.desktop
grep -q '^application/x-firebird-database=.*sqlcalistir.desktop' \
  /usr/share/applications/mimeinfo.cache || fail "the .fdb type is not in the menu's cache"
grep -q ':application/x-firebird-database:\*\.fdb$' /usr/share/mime/globs2 ||
  fail "the .fdb type is not in the MIME database"
[ "$(man -w sqlcalistir-cli)" = /usr/share/man/man1/sqlcalistir-cli.1.gz ] || fail "man -w sqlcalistir-cli"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 sqlcalistir-cli 2>&1 >/dev/null |
  { ! grep .; } || fail "the manual page has formatting warnings"

stage "remove"
apt_get purge sqlcalistir
trap 'rm -rf "$work"' EXIT
[ ! -e /usr/bin/sqlcalistir-cli ] && [ ! -e /usr/share/applications/sqlcalistir.desktop ] ||
  fail "files left after the removal"
stage "done"
