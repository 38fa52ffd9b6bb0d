#!/bin/sh
# Installs the Debian 12 packages that Quarvello needs to build, run and test (only the missing ones).
set -e
PKGS="build-essential cmake ninja-build pkg-config ccache qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-translations-l10n qt6-svg-dev libgl-dev libsqlite3-dev libsodium-dev libzint-dev libsane-dev fonts-liberation fonts-dejavu xvfb xauth poppler-utils libcurl4-openssl-dev qtkeychain-qt6-dev python3-aiosmtpd mdbtools-dev libshp-dev sqlite3"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
