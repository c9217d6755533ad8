#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, then
# configures and builds into ./build (not with --no-build). Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # the build (pkg-config: Qt's CMake files look for xkbcommon with it;
  # librsvg2-bin: rsvg-convert renders the program's icon from its SVG)
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev librsvg2-bin
  firebird-dev libgtest-dev libgmock-dev
  # the .xlsx writer
  libxlsxwriter-dev
  # the program: the client library and embedded engine, the toolkit's
  # Turkish translations (standard dialogs and buttons), and fonts for the
  # Chinese, Japanese and Korean letters and the emoji that a database's text
  # may hold (the window draws them from the system's fonts)
  libfbclient2 firebird3.0-server-core qt6-translations-l10n
  fonts-noto-cjk fonts-noto-color-emoji
  # the tests: isql-fb and Firebird's example script as peers, the server,
  # the independent readers of tests/readers, the Turkish locale
  firebird3.0-utils firebird3.0-examples firebird3.0-server
  python3 python3-xlrd python3-olefile python3-openpyxl xsltproc
  # the .xlsx benchmark's baseline
  python3-xlsxwriter
  locales
  # the test of the command-line program's bash completion
  bash-completion
)
# The client tests open exported workbooks with LibreOffice Calc; the
# window-less build of Calc alone is enough, without its recommendations.
lean_packages=(libreoffice-calc-nogui)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_lean=()
for p in "${lean_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing_lean+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_lean[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_lean[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    "${missing_lean[@]}"
fi

# Tests run under the Turkish locale as well: generate tr_TR.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'tr_TR.utf8'; then
  $SUDO sed -i 's/^# *\(tr_TR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen || echo 'tr_TR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

[ "${1:-}" = --no-build ] && exit 0
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
