#!/bin/sh
# Installs the Debian packages the build and the tests need; does nothing
# when all of them are present. Run as root on a fresh Debian machine.
set -eu
PACKAGES="g++ cmake ninja-build make ccache mpich libmpich-dev libxml2-dev libgtest-dev libbenchmark-dev"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -z "$missing" ]; then
  exit 0
fi
echo "installing:$missing"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup.sh: run as root to install the missing packages" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
