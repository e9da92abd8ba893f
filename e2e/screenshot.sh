#!/usr/bin/env bash
# Regenerates the pictures of every window in docs/, on the demonstration
# machine under a private Xvfb and Wine prefix with the Japanese font:
#   form1.png        the main window, with a sample auto reboot schedule
#   bootdrv.png      the boot drive dialog, opened by a click on the drive
#   areboot.png      the auto reboot dialog showing that schedule
#   countdown.png    the countdown before a restart ("And reboot", Now), then cancelled
#   velmo.png        the About viewer
#   rpop.png         the tray's popup in its fixed palette, row 2 under the pointer
#   rpop-system.png  the same popup in the Windows colours, which only another
#                    caller of it asks for (tarvic_popup_host)
# Run by hand after a window changes; the pictures are kept small (palette PNGs).
# usage: e2e/screenshot.sh [mingw build dir]   (default build/mingw-i686)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
BUILD=$(cd "${1:-$ROOT/build/mingw-i686}" && pwd)
DRIVER=$BUILD/e2e/tarvic_driver.exe
HOST=$BUILD/e2e/tarvic_popup_host.exe
WORK=$(mktemp -d /tmp/tarvic-shot.XXXXXX)
SCRATCH=$WORK
# shellcheck source=scripts/wine-env.sh
source "$ROOT/scripts/wine-env.sh"
# shellcheck source=scripts/demo-setup.sh
source "$ROOT/scripts/demo-setup.sh"
# shellcheck source=e2e/lib.sh
source "$HERE/lib.sh"
for f in "$DRIVER" "$HOST" "$BUILD/tarvic/Tarvic.exe" "$BUILD/velmo/velmo.exe"; do
  [ -f "$f" ] || { echo "screenshot: missing $f (build the tree first)" >&2; exit 1; }
done

cleanup() {
  [ -n "${STOPPED:-}" ] && kill -CONT "$STOPPED" 2>/dev/null
  [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT

die() { echo "screenshot: $*" >&2; exit 1; }

# shot NAME XWINDOW: the window's pixels, as they are on the screen, to $WORK/NAME.png.
shot() {
  [ -n "$2" ] || die "no window for $1"
  import -window "$2" "$WORK/$1.png"
  echo "took $1.png ($(identify -format '%wx%h' "$WORK/$1.png"))"
}
# The X window of the one shown Windows window with that exact title.
xwin() { xdotool search --onlyvisible --name "^$1\$" | head -1; }
# The pointer rests where no window lies, so that no tooltip or hover shows;
# Wine puts it back in the middle of the screen when its desktop starts.
park() { xdotool mousemove 1279 799; }
# colour_at NAME X Y: one pixel of a taken picture, as srgb(r,g,b).
colour_at() { convert "$WORK/$1.png" -format "%[pixel:p{$2,$3}]" info:; }

T0=$(date +%s)
start_xvfb
make_prefix "$WORK/prefix"
demo_setup "$WORK/prefix" "$BUILD" "$WORK/boot"
demo_fonts "$WORK/prefix"
export WINEPREFIX=$WORK/prefix
# The first run is marked done, so that no help page covers the window; a
# weekly schedule shows in the summary and in its dialog.
printf '[app]\r\nopen=1\r\n[autoreboot]\r\nspan=1\r\nweek=3\r\nmonth=0\r\ntime=90\r\nenabled=1\r\nforce=0\r\n' \
  > "$(tarvic_dir)/Tarvic.ini"
wineserver -w

# Without wineboot Wine cannot end the session: should the countdown ever run
# out, the restart is refused and the program stays.
(export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;wineboot.exe=d"; start_tarvic >/dev/null)
drv wait Tarvic 20000 "${ID[Label5]}" || die "no main window"
park
sleep 1 # the clock label and the fonts settle
shot form1 "$(xwin Tarvic)"

drv click Tarvic "${ID[btdrv]}" >/dev/null
drv wait 'Select Boot Drive' 10000 "${ID[bootdrv_Command1]}" || die "no boot drive dialog"
sleep 1
shot bootdrv "$(xwin 'Select Boot Drive')"
drv click 'Select Boot Drive' "${ID[bootdrv_Command2]}" >/dev/null
drv gone 'Select Boot Drive' 5000 || die "the boot drive dialog stays"

drv menu Tarvic "${ID[ar]}"
drv wait 'Auto Reboot' 10000 "${ID[AReboot_Command1]}" || die "no auto reboot dialog"
# The focus goes to the chosen span, away from the scroll bar, whose thumb blinks.
drv click 'Auto Reboot' "${ID[AReboot_Option1_1]}" >/dev/null
sleep 1
shot areboot "$(xwin 'Auto Reboot')"
drv close 'Auto Reboot'
drv gone 'Auto Reboot' 5000 || die "the auto reboot dialog stays"

# The countdown runs 3.2 s: it is watched for on the display, which is
# quicker than the driver, and once drawn the program is held still for the
# picture, then let go and cancelled.
drv wait Tarvic 5000 "${ID[Label5]}" || die "no main window after the dialogs"
main=$(xwin Tarvic)
STOPPED=$(tarvic_processes | head -1 || true)
[ -n "$STOPPED" ] || die "the program is gone"
drv click Tarvic "${ID[Command1_1]}" >/dev/null
countdown=
for _ in $(seq 200); do
  countdown=$(xdotool search --onlyvisible --name '^Tarvic$' | grep -vx "$main" | head -1 || true)
  [ -n "$countdown" ] && break
  sleep 0.05
done
[ -n "$countdown" ] || die "no countdown"
sleep 0.2
kill -STOP "$STOPPED"
drv wait Tarvic 100 "${ID[CountDown_Command1]}" || die "the countdown ended before its picture"
shot countdown "$countdown"
kill -CONT "$STOPPED"; STOPPED=
drv click Tarvic "${ID[CountDown_Command1]}" >/dev/null
drv wait Tarvic 5000 "${ID[Label5]}" || die "no main window after the cancel"
sleep 1
[ "$(drv state Tarvic)" == normal ] || die "the main window did not come back after the cancel"
if drv msgbox 200 >/dev/null 2>&1; then die "the countdown ran out"; fi

park
drv menu Tarvic "${ID[abt]}"
drv wait 'Tarvicのﾊﾞｰｼﾞｮﾝ情報' 20000 "${ID[frmAbout_cmdOK]}" || die "no velmo"
sleep 2 # the clip's retries and the fonts settle
shot velmo "$(xdotool search --onlyvisible --name '^Tarvicの' | head -1)"
drv close 'Tarvicのﾊﾞｰｼﾞｮﾝ情報'

# The tray: the icon in Wine's own tray window, the popup at the pointer,
# row 2 under it.
mapfile -t rows < <(drv items Tarvic "${ID[Combo1]}")
drv click Tarvic "${ID[Check1]}" >/dev/null
sleep 1
tray=$(xwin 'Wine System Tray')
[ -n "$tray" ] || die "no tray window"
eval "$(xdotool getwindowgeometry --shell "$tray")"
at_x=$((X + 12)) at_y=$((Y + HEIGHT - 12))
xdotool mousemove "$at_x" "$at_y" click 1
drv wait Rpop 5000 "$((ID[Rpop_Label1_0] + 2))" || die "no tray popup"
read -r l t _ _ <<<"$(drv rect Rpop)"
xdotool mousemove $((l + 60)) $((t + 38))
sleep 0.5
shot rpop "$(xwin Rpop)"
park
# The popup closes by itself once the pointer is away; the program ends after.
for _ in $(seq 50); do [ "$(drv count Rpop)" == 0 ] && break; sleep 0.1; done
drv menu Tarvic "${ID[ed]}"
tarvic_gone 10000 || die "the program does not end"

# The same rows through the popup's other colour mode, at the same place.
xdotool mousemove "$at_x" "$at_y"
wine "$HOST" 1 "${rows[@]}" Show >"$WORK/host.out" 2>/dev/null &
host=$!
drv wait Rpop 10000 "$((ID[Rpop_Label1_0] + 2))" || die "no popup from the host"
read -r l t _ _ <<<"$(drv rect Rpop)"
xdotool mousemove $((l + 60)) $((t + 38))
sleep 0.5
shot rpop-system "$(xwin Rpop)"
park
wait "$host" || die "the popup host failed"

# Each picture shows the palette its name says (the background beside the rows).
[ "$(colour_at rpop 4 100)" == 'srgb(200,240,218)' ] || die "rpop.png is not in the fixed palette"
[ "$(colour_at rpop-system 4 100)" != 'srgb(200,240,218)' ] || die "rpop-system.png is in the fixed palette"

# No metadata; a palette where the colours fit in one, which they do losslessly.
total=0
for f in "$WORK"/*.png; do
  name=${f##*/}
  if [ "$(identify -format %k "$f")" -le 256 ]; then
    convert "$f" -strip -quality 90 "PNG8:$WORK/small-$name"
  else
    convert "$f" -strip -quality 95 "$WORK/small-$name"
  fi
  mv "$WORK/small-$name" "$ROOT/docs/$name"
  total=$((total + $(stat -c %s "$ROOT/docs/$name")))
  echo "wrote docs/$name"
done
echo "pictures: $total bytes in all; $(($(date +%s) - T0)) s"
