#!/usr/bin/env bash
# End-to-end checks of the real Tarvic.exe and velmo.exe under Wine, one architecture.
# usage: e2e/run.sh <mingw build dir> <base wine prefix> <scratch dir>
# The caller has started the X display and made the base prefix.
set -u
[ $# -eq 3 ] || { echo "usage: $0 <mingw build dir> <base wine prefix> <scratch dir>" >&2; exit 2; }
BUILD=$(cd "$1" && pwd)
BASE=$2
SCRATCH=$3
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
FIX=$HERE/fixtures
DRIVER=$BUILD/e2e/tarvic_driver.exe
ARCH=$(basename "$BUILD" | sed 's/.*-//')
# shellcheck source=scripts/wine-env.sh
source "$ROOT/scripts/wine-env.sh"
# shellcheck source=scripts/demo-setup.sh
source "$ROOT/scripts/demo-setup.sh"
# shellcheck source=e2e/lib.sh
source "$HERE/lib.sh"
export WINEDEBUG=-all

for f in "$DRIVER" "$BUILD/tarvic/Tarvic.exe"; do
  [ -f "$f" ] || { echo "e2e: missing $f"; echo "e2e: 0 passed, 1 failed"; exit 1; }
done
rm -rf "$SCRATCH"; mkdir -p "$SCRATCH/home"
chmod 755 "$SCRATCH"
T0=$(now_ms)

SETUP='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Setup'
FORM='HKCU\Software\Tarvic\Form'

# The prepared machine every check copies: the demonstration set-up, our own
# boot.ini with its hidden, system and read-only attributes, the relay filter.
prepare_demo() {
  DEMO=$SCRATCH/demo
  DEMO_BOOT=$SCRATCH/demo-boot
  copy_prefix "$BASE" "$DEMO"
  demo_setup "$DEMO" "$BUILD" "$DEMO_BOOT"
  export WINEPREFIX=$DEMO
  chmod u+w "$DEMO_BOOT/boot.ini"
  cp "$FIX/boot.ini" "$DEMO_BOOT/boot.ini"
  # Wine's attrib takes one attribute per call.
  local a
  for a in +r +h +s; do wine attrib "$a" 'D:\boot.ini' >/dev/null 2>&1; done
  # A 32-bit program reads its own view of the machine's software key.
  wine reg add "$SETUP" /v bootdir /d 'D:\' /f /reg:32 >/dev/null 2>&1
  # With no window manager on the display Wine waits 2 s for a minimized
  # window to hide; windows it manages itself do not wait.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /f \
    /d 'ExitWindowsEx;ExitProcess;AdjustTokenPrivileges;LookupPrivilegeValueA;LookupPrivilegeValueW;PlaySoundA' >/dev/null 2>&1
  # The shell's open of .htm and .txt goes to the recorder: the first start's
  # help page must not start a browser beside every check.
  cp "$BUILD/e2e/tarvic_recorder.exe" "$(tarvic_dir)/recorder.exe"
  local ext
  for ext in htm txt; do
    wine reg add "HKCR\\.$ext" /ve /d "tvtest.$ext" /f >/dev/null 2>&1
    wine reg add "HKCR\\tvtest.$ext\\shell\\open\\command" /ve \
      /d '"C:\Program Files\Tarvic\recorder.exe" "%1"' /f >/dev/null 2>&1
  done
  wineserver -w
  unset WINEPREFIX
}

# Starts the program and waits for its main window.
up() {
  PID=$(start_tarvic)
  drv wait Tarvic 15000 ${ID[Label5]}
}

# --- form and start-up --------------------------------------------------------

check_form() {
  fresh_prefix form
  if ! up; then flunk "form: main window" "no window titled Tarvic"; return; fi
  pass "form: main window titled Tarvic"

  local dpi want rect
  dpi=$(drv dpi)
  want=$(( (100 * dpi + 720) / 1440 ))
  rect=$(drv rect Tarvic)
  read -r l t _ _ <<<"$rect"
  if [ $(( l - want )) -ge -1 ] && [ $(( l - want )) -le 1 ] && [ $(( t - want )) -ge -1 ] && [ $(( t - want )) -le 1 ]
  then pass "form: first start at 100,100 twips"
  else flunk "form: first start at 100,100 twips" "wanted about $want,$want px at $dpi dpi, got $rect"; fi

  # control | text (empty: not compared) | shown
  local bad="" name text vis got
  while IFS='|' read -r name text vis; do
    [ -n "$name" ] || continue
    # A holder need not be a window at all.
    got=$(drv visible Tarvic "${ID[$name]}") || { [ "$vis" == 0 ] || bad+=" $name:missing"; continue; }
    [ "$got" == "$vis" ] || bad+=" $name:visible=$got"
    if [ -n "$text" ]; then
      got=$(drv text Tarvic "${ID[$name]}")
      [ "$got" == "$text" ] || bad+=" $name:[$got]"
    fi
  done <<'TABLE'
Label5|Default Boot OS|1
VerLabel|Tarvic Ver 1.4.3|1
Label7|Boot Drive|1
Label2|Boot wait|1
Combo1|"Windows 2000 Professional" /fastdetect|1
btdrv|D:\|1
Text1|30|1
Command2_0|+|1
Command2_1|-|1
Label6|Default Profile|1
Label4|Profiles Wait|1
profilecombo||1
Userwait||1
Label3|RestartWait|1
Combo2|Now|1
Command1_0|Set default|1
Command1_1|And reboot|1
Command1_2|And pow off|1
Command1_3|End|1
Frame1|REST TIME|0
Check1|Show in taskbar|1
labelAUTOREBOOT||1
labelnow||1
profilelist||0
Timev||0
labellest||0
Label1||0
TABLE
  if [ -z "$bad" ]; then pass "form: controls, captions, shown and hidden"; else flunk "form: controls" "$bad"; fi

  expect "form: Combo2 items" "Now 60s 10m 1h 5h 10h" "$(drv items Tarvic ${ID[Combo2]} | paste -sd' ')"
  expect "form: Combo1 lists boot.ini, default selected" \
    '"Windows 2000 Professional" /fastdetect|"Windows NT Workstation 4.00"|"Windows NT Workstation 4.00 [VGA mode]" /basevideo /sos|"Windows 2000 Server" /fastdetect sel=0' \
    "$(drv items Tarvic ${ID[Combo1]} | paste -sd'|') sel=$(drv sel Tarvic ${ID[Combo1]})"
  # What automation tools read from outside: each entry's diskKey, each delay's seconds.
  expect "form: Combo1 holds each entry's diskKey" "1 2 3 11" "$(drv data Tarvic ${ID[Combo1]} | paste -sd' ')"
  expect "form: Combo2 holds each delay's seconds" "0 60 600 3600 18000 36000" "$(drv data Tarvic ${ID[Combo2]} | paste -sd' ')"

  # A second copy ends at once, also with an exit keyword, and leaves the first alone.
  local second
  second=$(start_tarvic reboot)
  if drv exited "$second" 5000; then pass "form: second start ends at once"
  else flunk "form: second start ends at once" "still running"; fi
  sleep 0.5
  expect "form: first copy untouched" "1 0 normal" \
    "$(drv count Tarvic) $(drv count PowerOFF) $(drv state Tarvic)"

  # Spin buttons held for 1.5 s: start text | button | expected text
  local start button expect_t
  while IFS='|' read -r start button expect_t; do
    drv settext Tarvic ${ID[Text1]} "$start"
    drv press Tarvic "${ID[$button]}"
    sleep 1.5
    drv release Tarvic "${ID[$button]}"
    sleep 0.3
    expect "form: hold $( [ "$button" == Command2_0 ] && echo + || echo - ) from $start" "$expect_t" "$(drv text Tarvic ${ID[Text1]})"
  done <<'TABLE'
59|Command2_0|60
55|Command2_0|60
1|Command2_1|0
5|Command2_1|1
TABLE

  # Moved, then ended with END: the position and the settings are stored.
  drv move Tarvic 300 200
  sleep 0.3
  drv menu Tarvic ${ID[ed]}
  if drv exited "$PID" 5000; then pass "form: END ends the program"; else flunk "form: END ends the program" "still running"; fi
  wait_quiet
  expect "form: END writes open=1 in [app]" "1" "$(ini_get "$(tarvic_ini)" app open)"
  local top left tray tw
  tw=$(( 1440 / dpi ))
  top=$(reg_get "$FORM" Top); left=$(reg_get "$FORM" Left); tray=$(reg_get "$FORM" Tray)
  expect "form: Top, Left, Tray in $FORM" "$((200 * tw)) $((300 * tw)) 0" "$top $left $tray"

  if up; then
    rect=$(drv rect Tarvic)
    expect "form: next start where it was" "300 200" "$(cut -d' ' -f1,2 <<<"$rect")"
  else
    flunk "form: next start where it was" "no window"
  fi
}

# --- boot configuration -------------------------------------------------------

check_set_default() {
  fresh_prefix setdefault
  local a
  a=$(attr_letters 'D:\boot.ini')
  if has_attrs "$a" HSR; then pass "boot: D:\\boot.ini is hidden, system, read-only"
  else flunk "boot: D:\\boot.ini is hidden, system, read-only" "[$a]"; fi
  if ! up; then flunk "boot: set default" "no main window"; return; fi
  expect "boot: Text1 shows the timeout" "30" "$(drv text Tarvic ${ID[Text1]})"
  drv select Tarvic ${ID[Combo1]} 2
  drv click Tarvic ${ID[Command1_0]} >/dev/null
  wait_changed "$BOOT/boot.ini" "$FIX/boot.ini" 5000
  sleep 0.3
  if cmp -s "$BOOT/boot.ini" "$FIX/boot-third-default.ini"; then pass "boot: set default on the third of four rewrites the file"
  else flunk "boot: set default on the third of four rewrites the file" "$(diff <(cat -A "$FIX/boot-third-default.ini") <(cat -A "$BOOT/boot.ini") | head -12 | paste -sd' ')"; fi
  a=$(attr_letters 'D:\boot.ini')
  if has_attrs "$a" HSR; then pass "boot: attributes kept after the rewrite"; else flunk "boot: attributes kept after the rewrite" "[$a]"; fi
  expect "boot: list reread, chosen entry first and selected" \
    '"Windows NT Workstation 4.00 [VGA mode]" /basevideo /sos sel=0' \
    "$(drv items Tarvic ${ID[Combo1]} | head -1) sel=$(drv sel Tarvic ${ID[Combo1]})"
}

# Root ignores permissions, so the failed replacement runs as a plain user on
# a prefix of its own, with the boot folder left to root.
check_replace_fails() {
  user_area
  fresh_prefix denied "$USER_AREA"
  id "$E2E_USER" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$E2E_USER"
  local before="$SCRATCH/denied-before.ini" attrs_before
  cp -p "$BOOT/boot.ini" "$before"
  attrs_before=$(attr_letters 'D:\boot.ini')
  wineserver -k 2>/dev/null; wait_quiet
  # The prefix names its server directory, which belongs to its owner.
  rm -f "$WINEPREFIX/wineserver"
  chown -R "$E2E_USER" "$WINEPREFIX" "$USER_AREA/home"
  chown -R root:root "$BOOT"; chmod 755 "$BOOT"
  export RUN_AS=$E2E_USER
  if up; then
    drv select Tarvic ${ID[Combo1]} 2
    drv click Tarvic ${ID[Command1_0]} >/dev/null
    local box
    box=$(drv msgbox 8000 | paste -sd' ')
    echo "     $ARCH message: $box"
    expect_match "boot: failed replacement shows a message naming the file" '[Bb]oot\.ini' "$box"
    drv msgboxok
  else
    flunk "boot: failed replacement" "no main window as $E2E_USER"
  fi
  runuser -u "$RUN_AS" -- env WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null
  runuser -u "$RUN_AS" -- env WINEPREFIX="$WINEPREFIX" wineserver -w 2>/dev/null
  unset RUN_AS
  rm -f "$WINEPREFIX/wineserver"
  chown -R root:root "$WINEPREFIX" "$USER_AREA/home"
  if cmp -s "$BOOT/boot.ini" "$before"; then pass "boot: failed replacement leaves boot.ini byte for byte"
  else flunk "boot: failed replacement leaves boot.ini byte for byte" "changed"; fi
  expect "boot: failed replacement keeps the attributes, leaves no temporary file" "$attrs_before|" \
    "$(attr_letters 'D:\boot.ini')|$(find "$BOOT" -mindepth 1 ! -name boot.ini | paste -sd' ')"
}

# Without "bootdir" on Windows 2000 the user is asked; each user's answer is
# kept under their own name.
check_ask_drive() {
  fresh_prefix ask
  wine reg delete "$SETUP" /v bootdir /f >/dev/null 2>&1
  wine reg delete "$SETUP" /v bootdir /f /reg:32 >/dev/null 2>&1

  export USER=alice
  PID=$(start_tarvic)
  if drv wait "Select Boot Drive" 15000; then pass "boot: no bootdir on win2k asks for the drive"
  else flunk "boot: no bootdir on win2k asks for the drive" "no dialog"; unset USER; return; fi
  local d
  d=$(drv items "Select Boot Drive" ${ID[bootdrv_Drive1]} | grep -in '^d:' | head -1 | cut -d: -f1)
  if [ -z "$d" ]; then flunk "boot: drive list holds D:" "$(drv items "Select Boot Drive" ${ID[bootdrv_Drive1]} | paste -sd' ')"; unset USER; return; fi
  drv select "Select Boot Drive" ${ID[bootdrv_Drive1]} $((d - 1))
  drv click "Select Boot Drive" ${ID[bootdrv_Command1]} >/dev/null
  drv wait Tarvic 10000 ${ID[Label5]}
  expect "boot: chosen drive shown" "d:\\" "$(drv text Tarvic ${ID[btdrv]} | tr 'D' 'd')"
  drv menu Tarvic ${ID[ed]}; drv exited "$PID" 5000

  export USER=bob
  PID=$(start_tarvic)
  if drv wait "Select Boot Drive" 15000; then
    drv click "Select Boot Drive" ${ID[bootdrv_Command2]} >/dev/null
    drv wait Tarvic 10000 ${ID[Label5]}
    drv menu Tarvic ${ID[ed]}; drv exited "$PID" 5000
  fi
  wait_quiet

  export USER=alice
  PID=$(start_tarvic)
  drv wait Tarvic 15000 ${ID[Label5]}
  local asked=no
  [ "$(drv count "Select Boot Drive")" == 0 ] || asked=yes
  expect "boot: two users keep their own drive" "alice=d:\\ bob=c:\\ asked-again=no" \
    "alice=$(ini_get "$(tarvic_ini)" osboot alice | tr 'D' 'd') bob=$(ini_get "$(tarvic_ini)" osboot bob | tr 'C' 'c') asked-again=$asked"
  unset USER
}

# Windows NT 4.0 without "bootdir": c:\boot.ini is taken.
check_nt40() {
  fresh_prefix nt40
  wine reg delete "$SETUP" /v bootdir /f >/dev/null 2>&1
  wine reg delete "$SETUP" /v bootdir /f /reg:32 >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine' /v Version /d nt40 /f >/dev/null 2>&1
  cp "$FIX/boot.ini" "$WINEPREFIX/drive_c/boot.ini"
  wineserver -w
  if ! up; then flunk "boot: nt40 takes c:\\boot.ini" "no main window"; return; fi
  expect "boot: nt40 takes c:\\boot.ini" "c:\\ 4 0" \
    "$(drv text Tarvic ${ID[btdrv]} | tr 'C' 'c') $(drv items Tarvic ${ID[Combo1]} | wc -l) $(drv count 'Select Boot Drive')"
}

# --- hardware profiles ---------------------------------------------------------

IDCONFIG='HKLM\System\CurrentControlSet\Control\IDConfigDB'
PROFILES="$IDCONFIG\\Hardware Profiles"

# put_reg LINES...: a REGEDIT4 file of these lines, imported into the prefix.
put_reg() {
  { echo REGEDIT4; echo; printf '%s\n' "$@"; } > "$WINEPREFIX/put.reg"
  wine regedit /S "$WINEPREFIX/put.reg" >/dev/null 2>&1
  wineserver -w
}

# Three profiles of ranks 2, 0 and -1 and a wait of 0; the running system on
# rdisk(0)partition(1).
put_profiles() {
  local key='HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control'
  put_reg "[-$key\\IDConfigDB\\Hardware Profiles]" '' \
    "[$key\\IDConfigDB]" '"UserWaitInterval"=dword:00000000' '' \
    "[$key\\IDConfigDB\\Hardware Profiles\\0001]" '"FriendlyName"="Docked"' '"PreferenceOrder"=dword:00000002' '' \
    "[$key\\IDConfigDB\\Hardware Profiles\\0002]" '"FriendlyName"="Undocked"' '"PreferenceOrder"=dword:00000000' '' \
    "[$key\\IDConfigDB\\Hardware Profiles\\0003]" '"FriendlyName"="Never"' '"PreferenceOrder"=dword:ffffffff' '' \
    "[$key\\hivelist]" '"\\REGISTRY\\MACHINE\\SYSTEM"="\\Device\\Harddisk0\\Partition1\\WINNT\\System32\\Config\\SYSTEM"'
}

# The three ranks and the wait as `reg query` shows them.
profile_state() {
  echo "$(reg_get "$PROFILES\\0001" PreferenceOrder) $(reg_get "$PROFILES\\0002" PreferenceOrder)" \
       "$(reg_get "$PROFILES\\0003" PreferenceOrder) $(reg_get "$IDCONFIG" UserWaitInterval)"
}

# Waits up to MS for a registry value to read WANT.
wait_reg() { # key value want ms
  local end=$(( $(now_ms) + $4 ))
  until [ "$(reg_get "$1" "$2")" == "$3" ]; do [ "$(now_ms)" -lt "$end" ] || return 1; sleep 0.2; done
}

check_profiles() {
  fresh_prefix profiles
  put_profiles
  if ! up; then flunk "profiles: chooser" "no main window"; return; fi
  expect "profiles: listed in registry order, rank 0 selected, wait 0 shows 0" "Docked|Undocked|Never sel=1 wait=0" \
    "$(drv items Tarvic "${ID[profilecombo]}" | paste -sd'|') sel=$(drv sel Tarvic "${ID[profilecombo]}") wait=$(drv text Tarvic "${ID[Userwait]}")"
  local on off
  drv select Tarvic "${ID[Combo1]}" 1; sleep 0.3; off=$(drv enabled Tarvic "${ID[profilecombo]}")
  drv select Tarvic "${ID[Combo1]}" 0; sleep 0.3; on=$(drv enabled Tarvic "${ID[profilecombo]}")
  expect "profiles: chooser enabled on partition(1), disabled on partition(2)" "1 0" "$on $off"

  drv select Tarvic "${ID[profilecombo]}" 0
  drv settext Tarvic "${ID[Userwait]}" 7
  drv click Tarvic "${ID[Command1_0]}" >/dev/null
  wait_reg "$IDCONFIG" UserWaitInterval 0x7 8000
  expect "profiles: Set default swaps ranks 2 and 0, keeps -1, writes the wait" "0x0 0x2 0xffffffff 0x7" "$(profile_state)"
  expect "profiles: read again with the new default selected" "sel=0 enabled=1" \
    "sel=$(drv sel Tarvic "${ID[profilecombo]}") enabled=$(drv enabled Tarvic "${ID[profilecombo]}")"
}

# Read-only keys as a user without the right to change the machine's keys has
# them: first the chosen profile's alone, so that the old default's write goes
# through and has to be undone, then all of them with "And reboot".
check_profiles_denied() {
  fresh_prefix profdenied
  put_profiles
  if ! up; then flunk "profiles: read-only keys" "no main window"; return; fi
  local before box k
  before=$(profile_state)
  drv regreadonly 'System\CurrentControlSet\Control\IDConfigDB\Hardware Profiles\0001'
  drv select Tarvic "${ID[profilecombo]}" 0
  drv click Tarvic "${ID[Command1_0]}" >/dev/null
  box=$(drv msgbox 8000 | paste -sd' ')
  echo "     $ARCH message: $box"
  expect_match "profiles: a refused second write is told, naming the profile" \
    '^Tarvic Tarvic could not make "Docked" the default hardware profile: .+\. The hardware profiles were left as they were\.( .+ is now the default boot entry in .+boot\.ini\.)?$' "$box"
  drv msgboxok
  sleep 0.5
  expect "profiles: the first write is undone, every rank and the wait as they were" "$before" "$(profile_state)"

  for k in 'IDConfigDB' 'IDConfigDB\Hardware Profiles\0002' 'IDConfigDB\Hardware Profiles\0003'; do
    drv regreadonly "System\\CurrentControlSet\\Control\\$k"
  done
  drv select Tarvic "${ID[profilecombo]}" 0
  drv click Tarvic "${ID[Command1_1]}" >/dev/null
  box=$(drv msgbox 8000 | paste -sd' ')
  expect_match "profiles: And reboot on read-only keys is told" 'could not make "Docked" the default hardware profile' "$box"
  drv msgboxok
  if drv msgbox 1500 >/dev/null; then flunk "profiles: one message box" "a second one came"; drv msgboxok; else pass "profiles: one message box"; fi
  expect "profiles: no timed reboot after a failed profile write" "0 normal $before" \
    "$(drv visible Tarvic "${ID[Frame1]}") $(drv state Tarvic) $(profile_state)"
}

# Windows 98: numbered name values under IDConfigDB and "CurrentConfig"; the
# boot.ini default is the Windows 98 entry C:\.
check_profiles_win98() {
  fresh_prefix prof98
  wine reg add 'HKCU\Software\Wine' /v Version /d win98 /f >/dev/null 2>&1
  put_reg '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\IDConfigDB]' \
    '"FriendlyName0001"="Alpha"' '"FriendlyName0002"="Beta"' '"CurrentConfig"="0002"' '"UserWaitInterval"=dword:00000005'
  printf '%s\r\n' '[boot loader]' 'timeout=30' 'default=C:\' '[operating systems]' \
    'multi(0)disk(0)rdisk(0)partition(1)\WINNT="Windows 2000 Professional"' 'C:\="Windows 98"' > "$BOOT/boot.ini"
  if ! up; then flunk "profiles: win98" "no main window"; return; fi
  expect "profiles: win98 reads the numbered names and CurrentConfig" "Alpha|Beta sel=1 enabled=1 wait=5" \
    "$(drv items Tarvic "${ID[profilecombo]}" | paste -sd'|') sel=$(drv sel Tarvic "${ID[profilecombo]}") enabled=$(drv enabled Tarvic "${ID[profilecombo]}") wait=$(drv text Tarvic "${ID[Userwait]}")"
  drv select Tarvic "${ID[profilecombo]}" 0
  drv click Tarvic "${ID[Command1_0]}" >/dev/null
  wait_reg "$IDCONFIG" CurrentConfig 0001 8000
  expect "profiles: win98 Set default writes CurrentConfig" "0001 sel=0" \
    "$(reg_get "$IDCONFIG" CurrentConfig) sel=$(drv sel Tarvic "${ID[profilecombo]}")"
}

# --- exits ---------------------------------------------------------------------

# The exit request: the privilege first, then ExitWindowsEx with FLAGS, timed
# from T_CLICK (a tick of the prefix's clock).
expect_exit() { # name flags t_click min_ms max_ms
  local name=$1 flags=$2 t_click=$3 min=$4 max=$5
  if ! wait_exit_call 10000; then flunk "$name" "no ExitWindowsEx"; return; fi
  local call tick got_flags dt
  call=$(exit_calls | head -1)
  read -r tick got_flags <<<"$call"
  dt=$(( tick - t_click ))
  echo "     $ARCH $name: ExitWindowsEx($got_flags) $dt ms after the action"
  if [ "$got_flags" == "$flags" ] && [ "$dt" -ge "$min" ] && [ "$dt" -le "$max" ]; then pass "$name"
  else flunk "$name" "wanted flags $flags within $min..$max ms, got flags $got_flags after $dt ms"; fi
  local lk adj ex
  lk=$(line_of 'LookupPrivilegeValue[AW](.*SeShutdownPrivilege')
  adj=$(line_of 'advapi32.AdjustTokenPrivileges(')
  ex=$(line_of 'user32.ExitWindowsEx(')
  if [ -n "$lk" ] && [ -n "$adj" ] && [ "$lk" -lt "$adj" ] && [ "$adj" -lt "$ex" ]; then pass "$name: SeShutdownPrivilege enabled first"
  else flunk "$name: SeShutdownPrivilege enabled first" "lookup line ${lk:-none}, adjust ${adj:-none}, exit $ex"; fi
}

# After an accepted exit request the program ends: no process of it is left.
# A Windows process id proves nothing here (Wine ends every process of the
# prefix, the asking one included, and restarts its services), and whether
# the program's own ExitProcess or Wine's end of the session comes first is
# a race that either side may win, so neither is required.
expect_ended() { # name
  local left
  if ! grep -aq 'Ret  user32.ExitWindowsEx() retval=00000001' "$TRACE"; then
    flunk "$1" "ExitWindowsEx did not answer TRUE"; return
  fi
  # A deadline, not a wait: under load Wine takes seconds to tear the process down.
  if tarvic_gone 20000; then pass "$1"; return; fi
  left=$(tarvic_processes | paste -sd' ')
  if exit_ran_out "$TRACE"; then
    # Seen only in the full run: the program's last code has run, Wine keeps its Unix process.
    pass "$1"; echo "     $ARCH $1: ExitProcess detached every DLL; Wine still holds Unix process $left"
  else
    flunk "$1" "still running as Unix process $left"
  fi
}

# Whether the thread that asked Windows to exit then ran ExitProcess through to
# ntdll's detach, the last code a Windows process runs.
exit_ran_out() { # trace
  awk '
    /:Ret  user32\.ExitWindowsEx\(\) retval=00000001/ { split($0, f, ":"); tid = f[2]; next }
    tid != "" && index($0, ":" tid ":Call KERNEL32.ExitProcess(") { called = 1; next }
    called && index($0, ":" tid ":Ret  PE DLL") && /L"ntdll\.dll",reason=PROCESS_DETACH/ { found = 1 }
    END { exit !found }' "$1"
}

check_button_exit() { # name button-control flags
  fresh_prefix "exit$3"
  trace_on "exit$3"
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "$1" "no main window"; return; fi
  local t
  t=$(drv click Tarvic "${ID[$2]}")
  expect_exit "$1" "$3" "$t" 4200 6500
  expect_ended "$1: the program ends"
}

check_command_line_exit() {
  fresh_prefix cmdexit
  trace_on cmdexit
  PID=$(start_traced REBOOT force)
  trace_off
  if ! drv wait PowerOFF 15000; then flunk "exit: REBOOT force" "no PowerOFF dialog"; return; fi
  expect_exit "exit: REBOOT force after the PowerOFF dialog" 6 "$(drv tick)" 2600 3700
  expect_ended "exit: REBOOT force: the program ends"
}

# Without wineboot Wine cannot carry an exit out, so ExitWindowsEx fails for
# real: the program must say so and stay.
check_refused_exit() {
  fresh_prefix refused
  local overrides=$WINEDLLOVERRIDES
  export WINEDLLOVERRIDES="$overrides;wineboot.exe=d"
  PID=$(start_tarvic)
  if drv wait Tarvic 15000 ${ID[Label5]}; then
    drv click Tarvic ${ID[Command1_1]} >/dev/null
    expect_match "exit: a refused exit is told" "^Tarvic Windows refused to restart the computer: .+" \
      "$(drv msgbox 9000 | paste -sd' ')"
    drv msgboxok >/dev/null
    if drv exited "$PID" 1500; then flunk "exit: refused: the program stays" "it ended"
    else pass "exit: refused: the program stays"; fi
    expect "exit: refused: main window back" "normal" "$(drv state Tarvic)"
  else
    flunk "exit: a refused exit is told" "no main window"
  fi
  export WINEDLLOVERRIDES=$overrides
}

check_no_exit() { # name state args...
  local name=$1 state=$2; shift 2
  fresh_prefix noexit
  trace_on noexit
  PID=$(start_traced "$@")
  trace_off
  sleep 6
  expect "$name: no exit request, main window $state" "0 0 $state" \
    "$(exit_calls | wc -l) $(drv count PowerOFF) $(drv state Tarvic)"
}

check_cancel() {
  fresh_prefix cancel
  trace_on cancel
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "exit: CANCEL" "no main window"; return; fi
  drv click Tarvic ${ID[Command1_1]} >/dev/null
  if ! drv wait Tarvic 8000 ${ID[CountDown_Command1]}; then flunk "exit: CANCEL" "no countdown dialog"; return; fi
  drv click Tarvic ${ID[CountDown_Command1]} >/dev/null
  sleep 4
  expect "exit: CANCEL stops the exit, main window back" "0 normal 1" \
    "$(exit_calls | wc -l) $(drv state Tarvic) $(drv count Tarvic)"
  expect "exit: caption after CANCEL" "ok" "$(drv wait Tarvic 1000 ${ID[Label5]} && echo ok)"
}

# A log off that Tarvic did not start: Wine's own end of the session asks
# every window, and the unload's saving runs before the program goes.
check_session_end() {
  fresh_prefix sessionend
  if ! up; then flunk "session end" "no main window"; return; fi
  local dpi tw
  dpi=$(drv dpi)
  tw=$(( 1440 / dpi ))
  drv move Tarvic 260 180
  drv click Tarvic "${ID[Check1]}" >/dev/null
  sleep 0.3
  wine wineboot --end-session >/dev/null 2>&1
  if tarvic_gone 20000; then pass "session end: the program ends"; else flunk "session end: the program ends" "still running"; fi
  wait_quiet
  expect "session end: Top, Left, Tray in $FORM" "$((180 * tw)) $((260 * tw)) 1" \
    "$(reg_get "$FORM" Top) $(reg_get "$FORM" Left) $(reg_get "$FORM" Tray)"
  expect "session end: open=1 in [app]" "1" "$(ini_get "$(tarvic_ini)" app open)"
}

# The layout is in twips: at 96, 120 and 144 dpi the client area and every
# control scale with the display, within a pixel of rounding.
check_dpi() {
  local dpi want got
  for dpi in 96 120 144; do
    fresh_prefix "dpi$dpi"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
      /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null; wait_quiet
    if ! up; then flunk "layout at $dpi dpi" "no main window"; continue; fi
    want="$(px 5967 "$dpi") $(px 2158 "$dpi") $(px 1320 "$dpi") $(px 1560 "$dpi") $(px 4920 "$dpi") $(px 1035 "$dpi")"
    got="$(drv client Tarvic) $(drv place Tarvic ${ID[Command1_1]}) $(drv place Tarvic ${ID[Combo2]})"
    if near "$want" "$got"; then pass "layout at $dpi dpi"
    else flunk "layout at $dpi dpi" "wanted about [$want] (client, And reboot, Combo2), got [$got] at $(drv dpi) dpi"; fi
  done
}
px() { echo $(( ($1 * $2 + 720) / 1440 )); }
# near "a b ..." "c d ...": every pair within one pixel.
near() {
  local -a w g; read -ra w <<<"$1"; read -ra g <<<"$2"
  [ ${#w[@]} -eq ${#g[@]} ] || return 1
  local i
  for i in "${!w[@]}"; do
    [ $(( w[i] - g[i] )) -ge -1 ] && [ $(( w[i] - g[i] )) -le 1 ] || return 1
  done
}

# --- auto reboot -------------------------------------------------------------------

# store_schedule SPAN WEEK MONTH TIME ENABLED FORCE: section "autoreboot" of the
# settings file, the first run marked done so that no help page comes up.
store_schedule() {
  local ini; ini=$(tarvic_ini); ini=${ini:-$(tarvic_dir)/Tarvic.ini}
  printf '[app]\r\nopen=1\r\n[autoreboot]\r\nspan=%s\r\nweek=%s\r\nmonth=%s\r\ntime=%s\r\nenabled=%s\r\nforce=%s\r\n' \
    "$@" > "$ini"
}

# The minute after the program's start, in minutes after midnight; waits for
# the next minute first when this one leaves too little time to start.
next_minute() {
  local h m s
  read -r h m s < <(date '+%H %M %S')
  if [ $((10#$s)) -ge 40 ]; then sleep $((61 - 10#$s)); read -r h m s < <(date '+%H %M %S'); fi
  echo $(( (10#$h * 60 + 10#$m + 1) % 1440 ))
}

# Seconds since midnight in the last time of day a text holds.
seconds_of() { grep -oE '[0-9]{1,2}:[0-9]{2}:[0-9]{2}' <<<"$1" | tail -1 | awk -F: '{ print $1 * 3600 + $2 * 60 + $3 }'; }

check_autoreboot_fires() { # force flags
  local name="autoreboot: force $1 reboots with $2"
  fresh_prefix "autoreboot$1"
  local at; at=$(next_minute)
  store_schedule 0 0 0 "$at" 1 "$1"
  trace_on "autoreboot$1"
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "$name" "no main window"; return; fi
  # The countdown dialog is the other window titled Tarvic.
  if ! drv wait Tarvic 75000 ${ID[CountDown_Command1]}; then flunk "$name" "no countdown dialog"; return; fi
  local t h m s
  t=$(drv tick)
  read -r h m s < <(date '+%H %M %S')
  if [ $((10#$h * 60 + 10#$m)) -eq "$at" ] && [ $((10#$s)) -le 5 ]; then
    pass "autoreboot: force $1: the countdown comes in the first seconds of the minute"
  else
    flunk "autoreboot: force $1: the countdown comes in the first seconds of the minute" "at $h:$m:$s for minute $at"
  fi
  expect_exit "$name" "$2" "$t" 2000 4200
  expect_ended "autoreboot: force $1: the program ends"
}

check_autoreboot_cancel() {
  fresh_prefix autorebootcancel
  local at; at=$(next_minute)
  store_schedule 0 0 0 "$at" 1 0
  trace_on autorebootcancel
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "autoreboot: cancel" "no main window"; return; fi
  if ! drv wait Tarvic 75000 ${ID[CountDown_Command1]}; then flunk "autoreboot: cancel" "no countdown dialog"; return; fi
  drv click Tarvic ${ID[CountDown_Command1]} >/dev/null
  local t0 back
  t0=$(now_ms)
  # The main window comes back after the 3 s pause.
  until [ "$(drv visible Tarvic ${ID[Label5]} 2>/dev/null)" == 1 ]; do
    [ $(( $(now_ms) - t0 )) -lt 8000 ] || break
    sleep 0.1
  done
  back=$(( $(now_ms) - t0 ))
  if [ "$back" -ge 2500 ] && [ "$back" -le 5000 ]; then pass "autoreboot: after CANCEL the main window is back about 3 s later"
  else flunk "autoreboot: after CANCEL the main window is back about 3 s later" "after $back ms"; fi
  # No second dialog for the rest of that minute.
  local second=0 h m
  while read -r h m < <(date '+%H %M') && [ $((10#$h * 60 + 10#$m)) -eq "$at" ]; do
    if drv wait Tarvic 300 ${ID[CountDown_Command1]} 2>/dev/null; then second=1; break; fi
  done
  expect "autoreboot: no second dialog in that minute, no exit request" "0 0" "$second $(exit_calls | wc -l)"
}

check_autoreboot_dialog() {
  fresh_prefix autorebootdialog
  store_schedule 1 3 0 90 1 0
  if ! up; then flunk "autoreboot: dialog" "no main window"; return; fi
  local a b d t0
  # Two seconds on within a few: a tick that a busy machine delays a little
  # still counts, a clock that stands or jumps does not.
  a=$(drv text Tarvic ${ID[labelnow]}); t0=$(now_ms); sleep 2.5
  while :; do
    b=$(drv text Tarvic ${ID[labelnow]})
    d=$(( ($(seconds_of "$b") - $(seconds_of "$a") + 86400) % 86400 ))
    [ "$d" -lt 2 ] && [ $(( $(now_ms) - t0 )) -lt 5000 ] || break
    sleep 0.2
  done
  if [ "$d" -ge 2 ] && [ "$d" -le $(( ($(now_ms) - t0) / 1000 + 1 )) ]; then pass "autoreboot: labelnow advances once a second"
  else flunk "autoreboot: labelnow advances once a second" "[$a] then [$b] $(( $(now_ms) - t0 )) ms later"; fi
  expect_match "autoreboot: the summary shows the stored schedule in red" '^Auto Reboot   Every .+  01:30$' \
    "$(drv text Tarvic ${ID[labelAUTOREBOOT]})"

  local AR='Auto Reboot'
  drv menu Tarvic ${ID[ar]}
  if ! drv wait "$AR" 5000 ${ID[AReboot_Command1]}; then flunk "autoreboot: Option -> AutoReboot" "no dialog"; return; fi
  pass "autoreboot: Option -> AutoReboot opens the dialog"
  expect "autoreboot: the dialog shows the stored schedule" "1 3 01:30 1 0 0" \
    "$(drv checked "$AR" ${ID[AReboot_Option1_1]}) $(drv sel "$AR" ${ID[AReboot_Combow]}) $(drv text "$AR" ${ID[AReboot_labelTIMEh]}):$(drv text "$AR" ${ID[AReboot_labelTIMEm]}) $(drv checked "$AR" ${ID[AReboot_Check1]}) $(drv checked "$AR" ${ID[AReboot_Check2]}) $(drv enabled "$AR" ${ID[AReboot_Combom]})"
  drv click "$AR" ${ID[AReboot_Option1_2]} >/dev/null; sleep 0.3
  expect "autoreboot: Every Month enables only the day list" "0 1" \
    "$(drv enabled "$AR" ${ID[AReboot_Combow]}) $(drv enabled "$AR" ${ID[AReboot_Combom]})"
  drv click "$AR" ${ID[AReboot_Option1_1]} >/dev/null; sleep 0.3
  expect "autoreboot: Every Week enables only the weekday list" "1 0" \
    "$(drv enabled "$AR" ${ID[AReboot_Combow]}) $(drv enabled "$AR" ${ID[AReboot_Combom]})"
  # From the keyboard: Home to 0, then one large step.
  drv key "$AR" ${ID[AReboot_HScroll1]} 36; sleep 0.3
  expect "autoreboot: Home moves the scroll bar to 0" "00:00 0" \
    "$(drv text "$AR" ${ID[AReboot_labelTIMEh]}):$(drv text "$AR" ${ID[AReboot_labelTIMEm]}) $(drv pos "$AR" ${ID[AReboot_HScroll1]})"
  drv key "$AR" ${ID[AReboot_HScroll1]} 34; sleep 0.3
  expect "autoreboot: one large step from 0 shows 00 and 30" "00:30 30" \
    "$(drv text "$AR" ${ID[AReboot_labelTIMEh]}):$(drv text "$AR" ${ID[AReboot_labelTIMEm]}) $(drv pos "$AR" ${ID[AReboot_HScroll1]})"
  drv close "$AR"
  if ! drv gone "$AR" 5000; then flunk "autoreboot: the close box closes the dialog" "still there"; return; fi
  sleep 0.3
  local ini k got=""; ini=$(tarvic_ini)
  for k in span week month time enabled force; do got+="$(ini_get "$ini" autoreboot $k) "; done
  expect "autoreboot: the close box saves the six keys like OK" "1 3 0 30 1 0 " "$got"
  expect_match "autoreboot: the summary follows at once" '^Auto Reboot   Every .+  00:30$' \
    "$(drv text Tarvic ${ID[labelAUTOREBOOT]})"
}

# --- tray, popup and start with Windows ------------------------------------------

RUN='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

# The icon in Wine's own tray window: its centre on the screen, or nothing.
tray_icon() {
  local id geo x y h
  id=$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  geo=$(xdotool getwindowgeometry --shell "$id")
  x=$(sed -n 's/^X=//p' <<<"$geo"); y=$(sed -n 's/^Y=//p' <<<"$geo"); h=$(sed -n 's/^HEIGHT=//p' <<<"$geo")
  # The first icon's cell: the left end of the row under the caption.
  echo "$((x + 12)) $((y + h - 12))"
}

# Clicks the icon and waits for the popup; false when it did not come.
open_popup() {
  local at
  at=$(tray_icon) || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
  drv wait Rpop 3000 "$((7001 + 1))" >/dev/null
}

check_tray() {
  fresh_prefix tray
  if ! up; then flunk "tray" "no main window"; return; fi
  drv click Tarvic "${ID[Check1]}" >/dev/null
  sleep 1
  if tray_icon >/dev/null && [ "$(drv state Tarvic)" == hidden ]; then
    pass "tray: Show in taskbar hides the window and shows the icon"
  else flunk "tray: Show in taskbar hides the window and shows the icon" "state $(drv state Tarvic), icon [$(tray_icon)]"; fi

  if ! open_popup; then flunk "tray: a click opens the popup" "no popup"; return; fi
  local rows="" i
  for i in 1 2 3 4 5; do rows+="$(drv text Rpop "$((7001 + i))")|"; done
  expect "tray: the popup lists Combo1 and Show" \
    ' "Windows 2000 Professional" /fastdetect| "Windows NT Workstation 4.00"| "Windows NT Workstation 4.00 [VGA mode]" /basevideo /sos| "Windows 2000 Server" /fastdetect| Show|' "$rows"
  local px py l t
  px=$(xdotool getmouselocation --shell | sed -n 's/^X=//p'); py=$(xdotool getmouselocation --shell | sed -n 's/^Y=//p')
  read -r l t _ _ <<<"$(drv rect Rpop)"
  if [ $((l - px)) -ge -1 ] && [ $((l - px)) -le 1 ] && [ $((t - py)) -ge -1 ] && [ $((t - py)) -le 1 ]
  then pass "tray: the popup opens at the pointer"
  else flunk "tray: the popup opens at the pointer" "pointer $px,$py, popup at $l,$t"; fi

  # Row 2's middle: 408 + 170 twips down, a third of the way across.
  local dpi
  dpi=$(drv dpi)
  xdotool mousemove "$((l + 40))" "$((t + $(px 578 "$dpi")))" click 1
  sleep 1
  expect "tray: row 2 selects the second entry, shows the window, unchecks, removes the icon" \
    "1 normal 0 no icon" \
    "$(drv sel Tarvic "${ID[Combo1]}") $(drv state Tarvic) $(drv checked Tarvic "${ID[Check1]}") $(tray_icon >/dev/null && echo icon || echo no icon)"

  drv click Tarvic "${ID[Check1]}" >/dev/null
  sleep 1
  if open_popup; then
    xdotool mousemove 1200 700
    sleep 0.8
    expect "tray: pointer away closes the popup within half a second, nothing changes" \
      "0 hidden 1 icon" \
      "$(drv count Rpop) $(drv state Tarvic) $(drv sel Tarvic "${ID[Combo1]}") $(tray_icon >/dev/null && echo icon || echo no icon)"
  else flunk "tray: pointer away" "no popup"; fi

  local at
  if at=$(tray_icon); then
    # shellcheck disable=SC2086
    xdotool mousemove $at click --repeat 2 --delay 80 1
    sleep 1.5
    expect "tray: a double click brings the window back" "normal 0 no icon" \
      "$(drv state Tarvic) $(drv checked Tarvic "${ID[Check1]}") $(tray_icon >/dev/null && echo icon || echo no icon)"
  else flunk "tray: a double click brings the window back" "no icon"; fi
}

check_startup() {
  fresh_prefix startup
  if ! up; then flunk "startup" "no main window"; return; fi
  # Wine gives no other process a window's menu: the check mark is left to the scenario tests.
  drv menu Tarvic "${ID[strtup]}"
  sleep 1
  expect "startup: StartUp writes the quoted Run value" \
    '"C:\Program Files\Tarvic\Tarvic.exe" tray' "$(reg_get "$RUN" Tarvic)"
  drv menu Tarvic "${ID[strtup]}"
  sleep 1
  expect "startup: a second click removes it" "" "$(reg_get "$RUN" Tarvic)"
  drv menu Tarvic "${ID[ed]}"
  drv exited "$PID" 5000 >/dev/null

  local how
  for how in argument flag; do
    fresh_prefix "tray-$how"
    if [ "$how" == flag ]; then
      wine reg add "$FORM" /v Tray /d 1 /f >/dev/null 2>&1
      PID=$(start_tarvic)
    else
      PID=$(start_tarvic tray)
    fi
    sleep 4
    expect "startup: a start by the $how comes up in the tray" "hidden icon" \
      "$(drv state Tarvic) $(tray_icon >/dev/null && echo icon || echo no icon)"
  done
}

# --- run ------------------------------------------------------------------------

# --- help, homepage, About and velmo -------------------------------------------

ABOUT='Tarvicのﾊﾞｰｼﾞｮﾝ情報'
DESCRIPTION='Windows2000,NTの起動時のOS、プロファイルを設定し再起動（終了）させるプログラムです。'
VELMO_WIN='C:\Program Files\Tarvic\velmo.exe'
RECORDED() { tr -d '\r' 2>/dev/null <"$WINEPREFIX/drive_c/recorded.txt"; }

# Nothing recorded yet (prepare_demo points the shell's .htm and .txt at the recorder).
recorder_setup() { rm -f "$WINEPREFIX/drive_c/recorded.txt"; }

# Waits up to 5 s for the recorder to have noted PATTERN.
recorded() {
  local i
  for i in $(seq 50); do grep -q "$1" <(RECORDED) && return 0; sleep 0.1; done
  return 1
}

settings_done() { printf '[app]\r\nopen=1\r\n' > "$(tarvic_dir)/Tarvic.ini"; }

check_about() {
  fresh_prefix about
  settings_done
  if ! up; then flunk "about: main window" "no window"; return; fi
  drv menu Tarvic "${ID[abt]}"
  if ! drv wait "$ABOUT" 15000 "${ID[frmAbout_cmdOK]}"; then flunk "about: velmo starts" "no window $ABOUT"; return; fi
  pass "about: velmo shows the caption $ABOUT"
  expect "about: title, version, description by control ID" "Tarvic|ﾊﾞｰｼﾞｮﾝ 1.4.3|$DESCRIPTION" \
    "$(drv text "$ABOUT" "${ID[frmAbout_lblTitle]}")|$(drv text "$ABOUT" "${ID[frmAbout_lblVersion]}")|$(drv text "$ABOUT" "${ID[frmAbout_lblDescription]}")"
  expect "about: the main window stays" "1 normal" "$(drv count Tarvic) $(drv state Tarvic)"

  local second
  second=$(wine "$DRIVER" start "$VELMO_WIN" 'Other/9.9/x' 2>/dev/null | tr -d '\r')
  if drv exited "$second" 5000; then pass "about: a second velmo ends at once"
  else flunk "about: a second velmo ends at once" "still running"; fi
  expect "about: the first velmo untouched" "1 Tarvic" \
    "$(drv count "$ABOUT") $(drv text "$ABOUT" "${ID[frmAbout_lblTitle]}")"

  drv key "$ABOUT" 27 # Esc
  if drv gone "$ABOUT" 5000; then pass "about: Esc closes velmo"; else flunk "about: Esc closes velmo" "still there"; fi
}

check_velmo_sound() {
  fresh_prefix sound
  mkdir -p "$WINEPREFIX/drive_c/windows/media"
  rm -f "$WINEPREFIX/drive_c/windows/media/The Microsoft Sound.wav"
  cp "$ROOT/velmo/zelk.dat" "$WINEPREFIX/drive_c/windows/media/tada.wav"
  trace_on sound
  # The relay shows the call; winmm's own log the name it was given.
  WINEDEBUG="$WINEDEBUG,+winmm" wine "$DRIVER" start "$VELMO_WIN" "Tarvic/1.4.3/x" >/dev/null 2>>"$TRACE"
  trace_off
  if ! drv wait "$ABOUT" 15000 "${ID[frmAbout_cmdOK]}"; then flunk "velmo: sound" "no window"; return; fi
  local i
  played() { grep -q 'Call winmm.PlaySoundA' "$TRACE" && grep -qi 'SoundName=.*media.*tada\.wav' "$TRACE"; }
  for i in $(seq 30); do played && break; sleep 0.1; done
  if played; then pass "velmo: media\\tada.wav is played"
  else flunk "velmo: media\\tada.wav is played" "$(grep -i playsound "$TRACE" | head -2 | paste -sd' ')"; fi
}

check_velmo_sysinfo() {
  fresh_prefix sysinfo
  recorder_setup
  local key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO' view
  for view in 32 64; do
    wine reg add "$key" /v PATH /d 'C:\Program Files\Tarvic\recorder.exe' /f /reg:$view >/dev/null 2>&1
  done
  wine "$DRIVER" start "$VELMO_WIN" "Tarvic/1.4.3/x" >/dev/null 2>&1
  if ! drv wait "$ABOUT" 15000 "${ID[frmAbout_cmdSysInfo]}"; then flunk "velmo: sysinfo" "no window"; return; fi
  drv click "$ABOUT" "${ID[frmAbout_cmdSysInfo]}" >/dev/null
  if recorded 'recorder.exe'; then pass "velmo: system information starts the registry's program"
  else flunk "velmo: system information starts the registry's program" "recorded [$(RECORDED)]"; fi
  for view in 32 64; do wine reg delete "$key" /v PATH /f /reg:$view >/dev/null 2>&1; done
  drv click "$ABOUT" "${ID[frmAbout_cmdSysInfo]}" >/dev/null
  expect "velmo: without it the message" "velmo|現時点ではｼｽﾃﾑ情報を使用できません" "$(drv msgbox 5000 | paste -sd'|')"
  drv msgboxok
}

check_help() {
  fresh_prefix help
  recorder_setup
  [ -f "$(tarvic_dir)/tvhelp.htm" ] || { flunk "help" "tvhelp.htm not shipped beside the program"; return; }
  rm -f "$(tarvic_dir)/Tarvic.ini"
  if ! up; then flunk "help: first start" "no window"; return; fi
  if recorded 'tvhelp.htm'; then pass "help: the first start opens tvhelp.htm"
  else flunk "help: the first start opens tvhelp.htm" "recorded [$(RECORDED)]"; fi
  drv menu Tarvic "${ID[ed]}"
  drv exited "$PID" 5000
  wait_quiet
  rm -f "$WINEPREFIX/drive_c/recorded.txt"
  if ! up; then flunk "help: second start" "no window"; return; fi
  sleep 1
  expect "help: the second start opens nothing" "" "$(RECORDED)"
  rm -f "$(tarvic_dir)/tvhelp.htm"
  drv menu Tarvic "${ID[hlp]}"
  if recorded 'readme.txt'; then pass "help: without tvhelp.htm Help opens readme.txt"
  else flunk "help: without tvhelp.htm Help opens readme.txt" "recorded [$(RECORDED)]"; fi
}

# The new boot.ini is created under the old one's owner and access list, not
# under the root's: Wine keeps no descriptor of its own, so the relay shows
# what the program asks of CreateFileW for the new text.
check_new_text_security() {
  fresh_prefix newsecurity
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'CreateFileW' /f >/dev/null 2>&1
  trace_on newsecurity
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "boot: new text created under a descriptor" "no main window"; return; fi
  drv select Tarvic ${ID[Combo1]} 2
  drv click Tarvic ${ID[Command1_0]} >/dev/null
  wait_changed "$BOOT/boot.ini" "$FIX/boot.ini" 5000
  local call end=$(( $(now_ms) + 5000 ))
  until call=$(grep -a -m1 'Call [A-Za-z0-9]*\.CreateFileW(.*boot\.ini\.tarvic-new' "$TRACE"); do
    [ "$(now_ms)" -lt "$end" ] || break; sleep 0.1
  done
  # The fourth argument is the SECURITY_ATTRIBUTES pointer.
  expect_match "boot: new text created under a descriptor" \
    'CreateFileW\([^,]*,[0-9a-fA-F]+,[0-9a-fA-F]+,0*[1-9a-fA-F][0-9a-fA-F]*,' "$call"
  if cmp -s "$BOOT/boot.ini" "$FIX/boot-third-default.ini"; then pass "boot: new text with its descriptor is in place"
  else flunk "boot: new text with its descriptor is in place" "boot.ini is not the rewritten one"; fi
}

# --- delays as people write them ---------------------------------------------

# counting_drv PREFIX COMMAND ARGS...: a driver command on the minimized main
# window, whose title is the time left and changes every second.
counting_drv() {
  local title i
  for i in 1 2 3; do
    title=$(drv waitprefix "$1" 3000) || return 1
    drv "$2" "$title" "${@:3}" && return 0
  done
  return 1
}

# "1h30m" typed in RestartWait is an hour and a half, not the one minute its
# leading number and last letter once made it; X then stops it.
check_compound_delay() {
  fresh_prefix compound
  trace_on compound
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "delay: 1h30m" "no main window"; return; fi
  # Wine tells the program nothing of a text set from outside; the last letter is typed.
  drv settext Tarvic ${ID[Combo2]} "1h30"
  drv key Tarvic ${ID[Combo2]} 35 # End
  drv key Tarvic ${ID[Combo2]} 77 # M
  local end=$(( $(now_ms) + 3000 ))
  until [ "$(drv text Tarvic ${ID[Combo2]})" == 1h30m ] || [ "$(now_ms)" -ge "$end" ]; do sleep 0.1; done
  drv click Tarvic ${ID[Command1_1]} >/dev/null
  local title
  if ! title=$(drv waitprefix "1:29:5" 8000); then
    flunk "delay: 1h30m counts down from an hour and a half" \
      "no window titled 1:29:5x but [$(drv waitprefix "0:" 100)], $(exit_calls | wc -l) exit request(s)"
    return
  fi
  expect_match "delay: 1h30m counts down from an hour and a half" '^1:29:5[0-9] 1:29:5[0-9]$' \
    "$title $(counting_drv "1:29:5" text ${ID[lestLabel]})"
  counting_drv "1:29:5" click ${ID[Command3]} >/dev/null
  end=$(( $(now_ms) + 5000 ))
  until [ "$(counting_drv "1:29:" visible ${ID[Frame1]})" == 0 ] || [ "$(now_ms)" -ge "$end" ]; do sleep 0.1; done
  expect "delay: X stops it, no exit request" "0 0" \
    "$(counting_drv "1:29:" visible ${ID[Frame1]}) $(exit_calls | wc -l)"
}

# --- boot.ini held by another program ---------------------------------------

# The driver opens boot.ini without sharing and keeps it until the file
# RELEASE exists (a minute at most); returns once the driver has it.
hold_boot_ini() { # release-path (Windows)
  local out=$SCRATCH/held.out end
  : >"$out"
  wine "$DRIVER" hold 'D:\boot.ini' 60000 "$1" >"$out" 2>/dev/null &
  HOLDER=$!
  end=$(( $(now_ms) + 15000 ))
  until grep -q held "$out"; do [ "$(now_ms)" -lt "$end" ] || return 1; sleep 0.1; done
}

# "And reboot" while another program holds boot.ini: one message, the list
# and the selection kept, no restart; once it lets go, the same press writes
# the chosen entry and restarts.
check_held_boot_ini() {
  fresh_prefix held
  trace_on held
  PID=$(start_traced)
  trace_off
  if ! drv wait Tarvic 15000 ${ID[Label5]}; then flunk "held boot.ini" "no main window"; return; fi
  drv select Tarvic ${ID[Combo1]} 2
  local items box t
  items=$(drv items Tarvic ${ID[Combo1]} | paste -sd'|')
  cp "$BOOT/boot.ini" "$SCRATCH/held-before.ini"
  rm -f "$WINEPREFIX/drive_c/release-boot.ini"
  if ! hold_boot_ini 'C:\release-boot.ini'; then flunk "held boot.ini" "the driver could not open it"; return; fi
  drv click Tarvic ${ID[Command1_1]} >/dev/null
  box=$(drv msgbox 8000 | paste -sd' ')
  echo "     $ARCH message: $box"
  expect_match "held boot.ini: And reboot says it could not be read and nothing changed" \
    '^Tarvic Tarvic could not read D:\\boot\.ini: .+\. The boot settings were not changed\.$' "$box"
  drv msgboxok
  if drv msgbox 1500 >/dev/null; then flunk "held boot.ini: one message box" "a second one came"; drv msgboxok
  else pass "held boot.ini: one message box"; fi
  expect "held boot.ini: list and selection kept, no restart pending" "$items sel=2 frame=0 normal exits=0" \
    "$(drv items Tarvic ${ID[Combo1]} | paste -sd'|') sel=$(drv sel Tarvic ${ID[Combo1]}) frame=$(drv visible Tarvic ${ID[Frame1]}) $(drv state Tarvic) exits=$(exit_calls | wc -l)"
  if cmp -s "$BOOT/boot.ini" "$SCRATCH/held-before.ini"; then pass "held boot.ini: the file is unchanged"
  else flunk "held boot.ini: the file is unchanged" "changed"; fi
  touch "$WINEPREFIX/drive_c/release-boot.ini"
  wait "$HOLDER"
  t=$(drv click Tarvic ${ID[Command1_1]})
  expect_exit "held boot.ini: released, And reboot restarts" 2 "$t" 4200 6500
  expect "held boot.ini: released, the chosen entry is the default" 'default=multi(0)disk(0)rdisk(0)partition(3)\WINNT' \
    "$(tr -d '\r' <"$BOOT/boot.ini" | grep '^default=')"
}

# "Set default" writes only what the user chose: a boot.ini without a wait
# keeps none, and a profile wait of "until one is picked" stays.
check_only_chosen_written() {
  fresh_prefix chosen
  put_profiles
  put_reg '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\IDConfigDB]' '"UserWaitInterval"=dword:ffffffff'
  printf '%s\r\n' '[boot loader]' 'default=multi(0)disk(0)rdisk(0)partition(2)\WINNT' '[operating systems]' \
    'multi(0)disk(0)rdisk(0)partition(1)\WINNT="Windows 2000 Professional" /fastdetect' \
    'multi(0)disk(0)rdisk(0)partition(2)\WINNT="Windows NT Workstation 4.00"' > "$BOOT/boot.ini"
  if ! up; then flunk "set default: only what was chosen" "no main window"; return; fi
  expect "set default: no wait in boot.ini and a wait until a profile is picked show as such" "no ent|∞" \
    "$(drv text Tarvic ${ID[Text1]})|$(drv text Tarvic ${ID[Userwait]})"
  drv select Tarvic ${ID[Combo1]} 0
  drv select Tarvic ${ID[profilecombo]} 0
  drv click Tarvic ${ID[Command1_0]} >/dev/null
  wait_reg "$PROFILES\\0001" PreferenceOrder 0x0 8000
  expect "set default: the chosen profile written, the profile wait kept" "0x0 0x2 0xffffffff 0xffffffff" "$(profile_state)"
  expect "set default: the chosen entry written, no wait added" \
    "[boot loader]|default=multi(0)disk(0)rdisk(0)partition(1)\WINNT|[operating systems]" \
    "$(tr -d '\r' <"$BOOT/boot.ini" | head -3 | paste -sd'|')"
}

# --- auto reboot: what cannot fire is never shown as on ---------------------------

# The summary of a stored schedule after a fresh start; the program ends after.
summary_of_stored() { # span week month time enabled force
  store_schedule "$@"
  if ! up; then echo "no main window"; return; fi
  drv text Tarvic ${ID[labelAUTOREBOOT]}
  drv menu Tarvic "${ID[ed]}"
  drv exited "$PID" 5000 >/dev/null
  wait_quiet
}

# Types digits into a control as keys the program's message loop translates;
# a text set from outside would reach the field without the combo hearing of it.
type_digits() { # title id digits
  local d
  for d in $(grep -o . <<<"$3"); do drv key "$1" "$2" $(( 0x30 + d )); done
}

# Waits until a command prints the wanted text; fails after ms.
wait_output() { # ms want command...
  local end=$(( $(now_ms) + $1 )) want=$2; shift 2
  until [ "$("$@" 2>/dev/null)" == "$want" ]; do [ "$(now_ms)" -lt "$end" ] || return 1; sleep 0.1; done
}

# Waits until no message box is up.
wait_no_msgbox() { # ms
  local end=$(( $(now_ms) + $1 ))
  while drv msgbox 0 >/dev/null 2>&1; do [ "$(now_ms)" -lt "$end" ] || return 1; sleep 0.1; done
}

check_autoreboot_unfireable() {
  fresh_prefix autorebootoff
  expect "autoreboot: a typed day (month=-1) is shown off" "Auto Reboot  False " "$(summary_of_stored 2 0 -1 90 1 0)"
  expect "autoreboot: span=1e10 is shown off" "Auto Reboot  False " "$(summary_of_stored 1e10 0 0 90 1 0)"
  expect "autoreboot: the 29th (month=28) is shown off" "Auto Reboot  False " "$(summary_of_stored 2 0 28 90 1 0)"

  local AR='Auto Reboot' box ini k got
  store_schedule 2 0 -1 90 1 0
  if ! up; then flunk "autoreboot: typed day" "no main window"; return; fi
  drv menu Tarvic ${ID[ar]}
  if ! drv wait "$AR" 5000 ${ID[AReboot_Command1]}; then flunk "autoreboot: typed day" "no dialog"; return; fi
  expect "autoreboot: the dialog opens a typed day as off, with no day chosen" "1 0 -1" \
    "$(drv checked "$AR" ${ID[AReboot_Option1_2]}) $(drv checked "$AR" ${ID[AReboot_Check1]}) $(drv sel "$AR" ${ID[AReboot_Combom]})"
  drv click "$AR" ${ID[AReboot_Check1]} >/dev/null
  wait_output 3000 1 drv checked "$AR" ${ID[AReboot_Check1]}
  type_digits "$AR" ${ID[AReboot_Combom]} 31
  wait_output 3000 31 drv text "$AR" ${ID[AReboot_Combom]}
  drv click "$AR" ${ID[AReboot_Command1]} >/dev/null
  box=$(drv msgbox 5000 | paste -sd' ')
  expect_match "autoreboot: a day the list does not hold is refused with a sentence" '^Tarvic "31" is not a day .+ 1 to 28' "$box"
  drv msgboxok; wait_no_msgbox 3000
  if drv wait "$AR" 2000 ${ID[AReboot_Command1]}; then pass "autoreboot: the dialog stays up after the refusal"
  else flunk "autoreboot: the dialog stays up after the refusal" "gone"; return; fi
  drv key "$AR" ${ID[AReboot_Combom]} 8; drv key "$AR" ${ID[AReboot_Combom]} 8
  type_digits "$AR" ${ID[AReboot_Combom]} 15
  wait_output 3000 15 drv text "$AR" ${ID[AReboot_Combom]}
  drv click "$AR" ${ID[AReboot_Command1]} >/dev/null
  if ! drv gone "$AR" 5000; then flunk "autoreboot: a typed day the list holds is taken" "the dialog is still up"; return; fi
  # The window reloads the schedule once the dialog is gone.
  wait_output 3000 "Auto Reboot   Every 15  01:30" drv text Tarvic ${ID[labelAUTOREBOOT]}
  ini=$(tarvic_ini); got=""
  for k in span month enabled; do got+="$(ini_get "$ini" autoreboot $k) "; done
  expect "autoreboot: a typed day the list holds is saved as its entry" "2 14 1 " "$got"
  expect "autoreboot: and shown as on" "Auto Reboot   Every 15  01:30" "$(drv text Tarvic ${ID[labelAUTOREBOOT]})"
}

# --- the program's own path outside the code page ---------------------------------

# The Run value as the registry keeps it: reg export writes UTF-16, which
# keeps the characters reg query would print in the console's code page.
run_value_whole() {
  rm -f "$WINEPREFIX/drive_c/run.reg"
  wine reg export "$RUN" 'C:\run.reg' /y >/dev/null 2>&1 || return 1
  iconv -f UTF-16LE -t UTF-8 "$WINEPREFIX/drive_c/run.reg" | tr -d '\r' | sed -n 's/^"Tarvic"="\(.*\)"$/\1/p'
}

# Wine's code page here is 1252, which has no omega: best fit would make the folder "Tools Omega".
check_own_path() {
  fresh_prefix ownpath
  local unix="$WINEPREFIX/drive_c/Tools Ωmega" lookalike="$WINEPREFIX/drive_c/Tools Omega"
  mkdir -p "$unix" "$lookalike"
  cp "$BUILD/tarvic/Tarvic.exe" "$unix/"
  printf '[notes]\r\nkept=1\r\n' >"$unix/Tarvic.ini"
  # Planted where best fit would look: a forced daily reboot.
  printf '[autoreboot]\r\ntime=601\r\nenabled=1\r\nforce=1\r\n' >"$lookalike/Tarvic.ini"
  local planted
  planted=$(md5sum <"$lookalike/Tarvic.ini")
  PID=$(TARVIC_WIN='C:\Tools Ωmega\Tarvic.exe' start_tarvic)
  if ! drv wait Tarvic 15000 "${ID[Label5]}" >/dev/null; then flunk "own path" "no main window"; return; fi
  expect "own path: the settings are read from the program's folder" "Auto Reboot  False" \
    "$(drv text Tarvic "${ID[labelAUTOREBOOT]}" | sed 's/ *$//')"
  drv menu Tarvic "${ID[strtup]}"
  local got="" end=$(( $(now_ms) + 5000 ))
  until [ -n "$got" ] || [ "$(now_ms)" -ge "$end" ]; do got=$(run_value_whole); [ -n "$got" ] || sleep 0.2; done
  expect "own path: StartUp registers the folder it runs from" '\"C:\\Tools Ωmega\\Tarvic.exe\" tray' "$got"
  drv menu Tarvic "${ID[ed]}"
  drv exited "$PID" 5000 >/dev/null
  expect "own path: End writes the settings in the program's folder" "open=1" \
    "$(tr -d '\r' <"$unix/Tarvic.ini" | grep -x 'open=1')"
  expect "own path: the look-alike folder's file is untouched" "$planted" "$(md5sum <"$lookalike/Tarvic.ini")"
}

# --- the boot wait: an emptied box over a boot.ini without one --------------

# "no ent" deleted from the boot wait box, then Set default: no timeout=0,
# which would hide the boot menu.
check_emptied_wait() {
  fresh_prefix emptied
  printf '%s\r\n' '[boot loader]' 'default=multi(0)disk(0)rdisk(0)partition(2)\WINNT' '[operating systems]' \
    'multi(0)disk(0)rdisk(0)partition(1)\WINNT="Windows 2000 Professional" /fastdetect' \
    'multi(0)disk(0)rdisk(0)partition(2)\WINNT="Windows NT Workstation 4.00"' > "$BOOT/boot.ini"
  if ! up; then flunk "emptied wait" "no main window"; return; fi
  drv settext Tarvic ${ID[Text1]} ""
  drv select Tarvic ${ID[Combo1]} 0
  drv click Tarvic ${ID[Command1_0]} >/dev/null
  local head="" end=$(( $(now_ms) + 8000 ))
  until [[ $head == *'partition(1)'* ]] || [ "$(now_ms)" -ge "$end" ]; do
    head=$(tr -d '\r' <"$BOOT/boot.ini" | head -3 | paste -sd'|'); sleep 0.2
  done
  expect "emptied wait: the chosen entry written, no wait added, no ent shown again" \
    "[boot loader]|default=multi(0)disk(0)rdisk(0)partition(1)\WINNT|[operating systems] no ent" \
    "$head $(drv text Tarvic ${ID[Text1]})"
}

# velmo opens in the middle of the screen, and closing its own message box
# does not load its clip (and start its sound) again.
check_velmo_once() {
  fresh_prefix once
  local key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO' view
  for view in 32 64; do wine reg delete "$key" /v PATH /f /reg:$view >/dev/null 2>&1; done
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d 'mciSendStringW' /f >/dev/null 2>&1
  trace_on once
  wine "$DRIVER" start "$VELMO_WIN" "Tarvic/1.4.3/x" >/dev/null 2>>"$TRACE"
  trace_off
  if ! drv wait "$ABOUT" 15000 "${ID[frmAbout_cmdOK]}"; then flunk "velmo: once" "no window"; return; fi
  local r screen
  read -r -a r <<<"$(drv rect "$ABOUT")"
  screen=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { sub("x", " ", $2); print $2; exit }')
  read -r -a screen <<<"${screen:-1280 800}"
  if near "$(( r[0] + r[2] )) $(( r[1] + r[3] ))" "${screen[0]} ${screen[1]}"; then
    pass "velmo: opens in the middle of the screen"
  else flunk "velmo: opens in the middle of the screen" "window ${r[*]} on ${screen[*]}"; fi
  loads() { grep -a 'Call winmm.mciSendStringW' "$TRACE" | grep -c 'L"open '; }
  local i
  for i in $(seq 50); do [ "$(loads)" -ge 1 ] && break; sleep 0.1; done
  drv click "$ABOUT" "${ID[frmAbout_cmdSysInfo]}" >/dev/null
  drv msgbox 5000 >/dev/null
  drv msgboxok
  # Closing the box gives the window the activation back; a second load would follow within 3 s.
  for i in $(seq 30); do [ "$(loads)" -ge 2 ] && break; sleep 0.1; done
  expect "velmo: the clip loads once, not again when its message box closes" 1 "$(loads)"
}

# E2E_ONLY=word runs only the checks whose line below holds that word.
checks=$(cat <<'LIST'
check_form
check_session_end
check_dpi
check_set_default
check_replace_fails
check_ask_drive
check_nt40
check_profiles
check_profiles_denied
check_profiles_win98
check_button_exit "exit: And reboot with Now" Command1_1 2
check_button_exit "exit: And pow off with Now" Command1_2 9
check_command_line_exit
check_no_exit "exit: force alone" normal force
check_no_exit "exit: tray alone" hidden tray
check_cancel
check_refused_exit
check_autoreboot_dialog
check_autoreboot_fires 0 2
check_autoreboot_fires 1 6
check_autoreboot_cancel
check_tray
check_startup
check_about
check_velmo_sound
check_velmo_sysinfo
check_help
check_compound_delay
check_new_text_security
check_held_boot_ini
check_only_chosen_written
check_autoreboot_unfireable
check_own_path
check_emptied_wait
check_velmo_once
LIST
)
prepare_demo
echo "     $ARCH prepared in $(( ($(now_ms) - T0) / 1000 )) s"
while read -r line; do
  [[ -z ${E2E_ONLY:-} || $line == *"$E2E_ONLY"* ]] || continue
  eval "$line"
done <<<"$checks"
end_prefix
rm -rf "$DEMO" "$DEMO_BOOT" "${USER_AREA:-/nonexistent}"

echo "     $ARCH took $(( ($(now_ms) - T0) / 1000 )) s"
echo "e2e: $E2E_PASSED passed, $E2E_FAILED failed"
[ "$E2E_FAILED" -eq 0 ]
