#!/usr/bin/env bash
# Takes the README's figures side by side in one run on one build (the
# programs as shipped: MinSizeRel, win32-thread compilers) and prints them as
# one Markdown table: the stripped sizes, start-up and idle CPU as ratios
# against the bare window under the same Wine, and "Now" to the exit request
# on the simulated Windows and under Wine. Each script's full output is kept
# in the log folder it names. About 20 minutes with the defaults.
# usage: bench/figures.sh
# Shorter runs for trying it out: FIGURES_STARTUP_RUNS (11), FIGURES_IDLE_SECONDS
# (60), FIGURES_EXIT_RUNS (3), FIGURES_ARCHS ("i686 x86_64"), FIGURES_PARTS
# (all of "size sim startup idle exit").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A tree of its own: the other scripts' trees are of the -posix compilers.
export TARVIC_BENCH_BUILD=${TARVIC_BENCH_BUILD:-$(dirname "$here")/build/figures}
# shellcheck source=bench/lib.sh
source "$here/lib.sh"
startup_runs=${FIGURES_STARTUP_RUNS:-11}
idle_secs=${FIGURES_IDLE_SECONDS:-60}
exit_runs=${FIGURES_EXIT_RUNS:-3}
read -ra archs <<<"${FIGURES_ARCHS:-i686 x86_64}"
parts=" ${FIGURES_PARTS:-size sim startup idle exit} "
logs=$BB/figures-logs
mkdir -p "$logs"

t_start=$(date +%s)
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
note() { echo "figures: $(( $(date +%s) - t_start )) s: $*" >&2; }

# run_part NAME COMMAND...: the command's output in NAME.log; a failure is
# noted and the run goes on, so that one broken part costs only its cells.
run_part() {
  local name=$1; shift
  note "$name"
  if "$@" >"$logs/$name.log" 2>&1; then return 0; fi
  note "$name failed, see $logs/$name.log"
  return 0
}

wants() { [[ $parts == *" $1 "* ]]; }

# Both programs and the bench programs, once per architecture, as shipped.
for arch in "${archs[@]}"; do
  tree=$BB/mingw-$arch
  grep -qx 'MINGW_VARIANT:STRING=win32' "$tree/CMakeCache.txt" 2>/dev/null || rm -rf "$tree"
  cmake -S "$ROOT" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTARVIC_BENCH=ON \
        -DMINGW_VARIANT=win32 -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" >/dev/null
  run_part "build-$arch" cmake --build "$tree" -j"$JOBS" \
    --target Tarvic velmo bare_window bare_window_imports tarvic_driver
done

# stripped EXE ARCH: bytes after strip, on a copy.
stripped() {
  local tmp
  tmp=$(mktemp)
  cp "$1" "$tmp" && "$2-w64-mingw32-strip" "$tmp" && stat -c %s "$tmp"
  rm -f "$tmp"
}
bytes() { echo "$(sed -E ':a; s/([0-9])([0-9]{3})($| )/\1 \2\3/; ta' <<<"$1") B ($(awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }') KB)"; }

declare -A cell
for arch in "${archs[@]}"; do
  wants size || break
  for exe in tarvic/Tarvic.exe velmo/velmo.exe bench/bare_window.exe; do
    f=$BB/mingw-$arch/$exe
    s=$( [ -f "$f" ] && stripped "$f" "$arch") || s=""
    cell[size-${exe##*/}-$arch]=$( [ -n "$s" ] && bytes "$s" || echo "not built")
  done
done

wants sim && run_part exit-sim bash "$here/exit_timing_sim.sh"
for arch in "${archs[@]}"; do
  wants startup && run_part "startup-$arch" bash "$here/startup.sh" "$startup_runs" "$arch"
done
for arch in "${archs[@]}"; do
  wants idle && run_part "idle-$arch" bash "$here/idle_cpu.sh" "$idle_secs" "$arch"
done
for arch in "${archs[@]}"; do
  wants exit && run_part "exit-wine-$arch" bash "$here/exit_timing_wine.sh" "$exit_runs" "$arch"
done

# Reading the logs back into table cells; "—" where a part did not run or
# printed no figure.
log() { cat "$logs/$1.log" 2>/dev/null || true; }
for arch in "${archs[@]}"; do
  cell[startup-$arch]=$(log "startup-$arch" | sed -nE \
    "s/^start-up $arch \(([0-9]+) runs, medians\): bare window ([0-9.]+) ms, bare with Tarvic's DLLs ([0-9.]+) ms, Tarvic ([0-9.]+) ms; ratio Tarvic \/ bare ([0-9.]+).*/**\5** (Tarvic \4 ms, bare \2 ms, bare with Tarvic's DLLs \3 ms; medians of \1)/p")
  cell[idle-$arch]=$(log "idle-$arch" | awk '
    $2 == "stat" { own[$1] = $9; srv[$1] = $12 }
    /ratio Tarvic \/ bare:/ { sub(/.*process /, ""); split($0, r, /, process\+wineserver /); p = r[1]; q = r[2]; sub(/ \(target.*/, "", q) }
    /ratio Tarvic \/ bare\+timer:/ { sub(/.*process\+wineserver /, ""); t = $0 }
    END { if (q == "") exit
          printf "**%s** with the wineserver (process + wineserver: Tarvic %s + %s ms, bare %s + %s ms); process alone %s; against the bare window with a 1 s timer %s",
                 q, own["Tarvic"], srv["Tarvic"], own["bare"], srv["bare"], p, t }')
  for delay in Now 60s; do
    cell[wine-$delay-$arch]=$(log "exit-wine-$arch" | sed -nE \
      "s/^$arch \"$delay\": click to ExitWindowsEx mean ([0-9]+) ms, min ([0-9]+), max ([0-9]+), spread ([0-9]+) ms.*\(([0-9]+) runs\).*/mean \1 ms, spread \4 ms (\2–\3 ms, \5 runs)/p")
  done
done
for delay in Now 60s; do
  # The rows of one delay's block: phase, click to request, target minus request.
  cell[sim-$delay]=$(log exit-sim | awk -v d="\"$delay\":" '
    $1 == d { on = 1; next } on && /target-request:/ { on = 0 }
    on && $1 ~ /^[0-9]+$/ && NF == 3 { n++
      if (n == 1 || $2 < lo) lo = $2; if (n == 1 || $2 > hi) hi = $2
      if (n == 1 || $3 < tlo) tlo = $3; if (n == 1 || $3 > thi) thi = $3 }
    END { if (n == 0) exit
          printf (lo == hi ? "%d ms in all %d phases" : "%d–%d ms over %d phases"), lo, (lo == hi ? n : hi), n
          printf "; %d to %d ms before the target", tlo, thi }')
done

get() { local v=${cell[$1]:-}; echo "${v:-—}"; }
col() { # KEY-PREFIX ARCH: the cell, or "not measured" for an architecture left out
  local a
  for a in "${archs[@]}"; do [ "$a" = "$2" ] && { get "$1-$2"; return; }; done
  echo "not measured"
}
wine_version=$(wine --version 2>/dev/null || echo "unknown")
minutes=$(( ($(date +%s) - t_start + 30) / 60 ))
commit=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo "unknown")

echo
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') in one run of \`bench/figures.sh\` ($minutes min) at commit $commit,"
echo "on $(nproc) cores with load averages $load_start (1, 5, 15 min) at the start and"
echo "$(cut -d' ' -f1-3 /proc/loadavg) at the end; $wine_version, Xvfb. MinSizeRel, win32-thread compilers, as shipped."
echo
echo "| Figure | i686 | x86_64 | How |"
echo "|---|---|---|---|"
for exe in Tarvic.exe velmo.exe bare_window.exe; do
  echo "| $exe, stripped | $(col "size-$exe" i686) | $(col "size-$exe" x86_64) | \`strip\` on a copy |"
done
echo "| Start to visible window, Tarvic / bare window | $(col startup i686) | $(col startup x86_64) | \`startup.sh $startup_runs\`: \`wine\` to the window shown on X |"
echo "| Idle CPU over $idle_secs s, Tarvic / bare window | $(col idle i686) | $(col idle x86_64) | \`idle_cpu.sh $idle_secs\`: schedstat of the process and the prefix's wineserver |"
for delay in Now 60s; do
  echo "| \"$delay\" to the exit request, simulated | $(get "sim-$delay") | same (not per architecture) | \`exit_timing_sim.sh\`: click on \"And reboot\" at 20 sub-second phases, exact timers |"
  echo "| \"$delay\" to the exit request, Wine | $(col "wine-$delay" i686) | $(col "wine-$delay" x86_64) | \`exit_timing_wine.sh $exit_runs\`: click to \`ExitWindowsEx\` in the relay trace |"
done
echo
echo "Logs: $logs" >&2
