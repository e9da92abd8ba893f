#!/usr/bin/env bash
# Builds Tarvic and starts it under Wine on a demonstration machine. With no
# display it runs on a private Xvfb and saves a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
B=${TARVIC_BUILD:-$root/build}

bash scripts/install-deps.sh
cmake -S . -B "$B/mingw-i686" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DMINGW_VARIANT=win32 \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$B/mingw-i686" -j2 --target Tarvic $( [ -d velmo ] && echo velmo )

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
# shellcheck source=scripts/demo-setup.sh
source scripts/demo-setup.sh
headless=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  headless=1
  start_xvfb
  trap stop_xvfb EXIT
fi
prefix=$B/wine/demo
make_prefix "$prefix"
demo_setup "$prefix" "$B/mingw-i686" "$B/demo/bootdrive"
demo_fonts "$prefix"

exe='C:\Program Files\Tarvic\Tarvic.exe'
if [ $headless -eq 0 ]; then
  echo "Starting Tarvic (boot drive D: is $B/demo/bootdrive)"
  WINEPREFIX=$prefix wine "$exe"
  exit 0
fi
WINEPREFIX=$prefix wine "$exe" &
for _ in $(seq 100); do
  id=$(xdotool search --name '^Tarvic$' 2>/dev/null | head -1) && [ -n "$id" ] && break
  sleep 0.2
done
sleep 1.5
mkdir -p "$B/demo"
shot=$B/demo/tarvic.png
if [ -n "${id:-}" ]; then import -window "$id" "$shot"; else import -window root "$shot"; fi
echo "No display: screenshot of the running program saved to $shot"
WINEPREFIX=$prefix wineserver -k || true
