#!/usr/bin/env bash
# Prints the stripped size and the imported DLLs of Tarvic.exe (and velmo.exe
# when the project has it) for i686 and x86_64, MinSizeRel and static: as
# shipped (win32-thread compilers) and as in the Wine test trees (-posix); the
# bare window is listed as the yardstick. Then, from the link maps of the
# shipped programs, what makes them big: own code, runtime libraries,
# resources and imports, and the largest object files (or archive members)
# and symbols. TARVIC_SIZE_TOP sets how many (default 12).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
TOP=${TARVIC_SIZE_TOP:-12}

targets=(Tarvic bare_window)
[ -d "$ROOT/velmo" ] && targets+=(velmo)

# stripped_size EXE ARCH: bytes after strip, on a copy.
stripped_size() {
  local tmp
  tmp=$(mktemp)
  cp "$1" "$tmp"
  "$2-w64-mingw32-strip" "$tmp"
  stat -c %s "$tmp"
  rm -f "$tmp"
}
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u | paste -sd' '; }
kb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }

printf '%-8s %-7s %-16s %10s %10s  %s\n' arch threads program bytes KB imports
for arch in i686 x86_64; do
  for variant in posix win32; do
    dir=$BB/mingw-$arch
    if [ $variant = win32 ]; then
      dir=$BB/mingw-$arch-win32
      # A link map beside each program ('%' is the output's name); the program is the same.
      cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DTARVIC_BENCH=ON \
            -DMINGW_VARIANT=win32 -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" \
            -DCMAKE_EXE_LINKER_FLAGS=-Wl,-Map=%.map >/dev/null
      if ! cmake --build "$dir" -j"$JOBS" --target "${targets[@]}" >"$dir/bench-build.log" 2>&1; then
        echo "$arch win32: build failed, see $dir/bench-build.log"; continue
      fi
    else
      mingw_build "$arch" "${targets[@]}"
    fi
    for t in "${targets[@]}"; do
      exe=$(find "$dir" -maxdepth 3 -name "$t.exe" | head -1)
      [ -n "$exe" ] || continue
      s=$(stripped_size "$exe" "$arch")
      printf '%-8s %-7s %-16s %10s %10s  %s\n' "$arch" "$variant" "$t.exe" "$s" "$(kb "$s")" "$(imports "$exe")"
    done
  done
done

# contributors MAP ARCH: the shares and the largest parts of one program.
contributors() {
  local sections
  sections=$(awk -f "$BENCH_DIR/link_map.awk" "$1")
  echo "  by kind (bytes in the image before alignment):"
  grep '^O' <<<"$sections" | awk '
    { n = $2; f = $3; for (i = 4; i <= NF; i++) f = f " " $i
      if (f ~ /^libtv_/ || f ~ /\.cpp\.obj$/) k = "own code"
      else if (f ~ /\.res$/) k = "resources"
      else if (f ~ /^lib(stdc\+\+|gcc|gcc_eh|mingw32|mingwex)\.a/ || f ~ /^crt/ || f ~ /^libmsvcrt\.a\(lib(32|64)_/) k = "C and C++ runtime"
      else k = "imports and relocations"
      t[k] += n }
    END { for (k in t) printf "    %8d  %s\n", t[k], k }' | sort -rn
  echo "  largest object files and archive members:"
  grep '^O' <<<"$sections" | sort -k2,2nr | awk -v n="$TOP" 'NR <= n' | awk '{ n = $2; sub(/^O [0-9]+ /, ""); printf "    %8d  %s\n", n, $0 }'
  echo "  largest sections (a function's own section carries its name):"
  grep '^S' <<<"$sections" | sort -k2,2nr | awk -v n="$TOP" 'NR <= n' |
    awk '{ n = $2; section = $3; kind = section; name = "-"; sub(/^S [0-9]+ [^ ]+ /, "")
           if (match(section, /^\.[a-z]+[$.]/)) { kind = substr(section, 1, RLENGTH - 1); name = substr(section, RLENGTH + 1) }
           printf "%d\t%s\t%s\t%s\n", n, kind, $0, name }' |
    "$2-w64-mingw32-c++filt" --no-strip-underscore |
    sed 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' |
    awk -F '\t' '{ n = $4; if (length(n) > 80) n = substr(n, 1, 77) "..."; printf "    %8d  %-7s %-32s %s\n", $1, $2, $3, n }'
}

for arch in i686 x86_64; do
  for t in Tarvic velmo; do
    map=$(find "$BB/mingw-$arch-win32" -maxdepth 3 -name "$t.exe.map" | head -1)
    [ -n "$map" ] || continue
    echo
    echo "$t.exe $arch (win32 threads, as shipped):"
    contributors "$map" "$arch"
  done
done
