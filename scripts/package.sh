#!/usr/bin/env bash
# Builds the release zips Tarvic-<version>-i686.zip and -x86_64.zip into OUT
# (default build/package): the two programs as the tests build them, the help
# page with its pictures, readme.txt, zelk.dat, LICENSE.txt and SHA256SUMS in
# one folder Tarvic-<version>/. Two runs from one commit give the same bytes:
# file times come from SOURCE_DATE_EPOCH or else the commit's time.
# The build trees are $TARVIC_BUILD/mingw-<arch> (default build/), as in
# scripts/test.sh; only the Tarvic and velmo targets are built.
# usage: scripts/package.sh [out dir]
#        scripts/package.sh --check DIR   checks the zips in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
B=${TARVIC_BUILD:-$root/build}
jobs=${TARVIC_JOBS:-2}
archs=(i686 x86_64)

# pictures HTML-FILE: the file names the page's src= attributes name, sorted.
pictures() {
  tr '\r\n' '  ' <"$1" |
    grep -oiE "src[[:space:]]*=[[:space:]]*(\"[^\"]*\"|'[^']*'|[^[:space:]>]+)" |
    sed -E "s/^[^=]*=[[:space:]]*//; s/^[\"']//; s/[\"']\$//" | LC_ALL=C sort -u
}

# check_zip ZIP: the files that ship are there, SHA256SUMS names every other
# file and verifies, the text files for Notepad have CRLF line ends, and the
# programs are of the zip's architecture.
check_zip() {
  local zip=$1 name arch dir tmp f listed present status=0
  name=$(basename "$zip" .zip)
  arch=${name##*-}; dir=${name%-*}
  tmp=$(mktemp -d)
  unzip -q "$zip" -d "$tmp"
  fail() { echo "package: $(basename "$zip"): $*" >&2; status=1; }
  if [ "$(ls -A "$tmp")" != "$dir" ]; then fail "holds $(ls -A "$tmp" | paste -sd' '), not the one folder $dir"; rm -rf "$tmp"; return 1; fi
  cd "$tmp/$dir"
  for f in Tarvic.exe velmo.exe tvhelp.htm readme.txt zelk.dat LICENSE.txt SHA256SUMS \
           $( [ -f tvhelp.htm ] && pictures tvhelp.htm); do
    [ -f "$f" ] || fail "$f is missing"
  done
  sha256sum --quiet --strict -c SHA256SUMS || fail "SHA256SUMS does not verify"
  listed=$(sed 's/^[0-9a-f]*  //' SHA256SUMS | LC_ALL=C sort)
  present=$(find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)
  [ "$listed" = "$present" ] || fail "SHA256SUMS lists $(paste -sd' ' <<<"$listed"), the zip holds $(paste -sd' ' <<<"$present")"
  for f in readme.txt LICENSE.txt; do
    [ -f "$f" ] || continue
    awk '!/\r$/ { bad = 1 } END { exit bad }' "$f" || fail "$f has a line without CRLF"
  done
  local want=pei-i386; [ "$arch" = x86_64 ] && want=pei-x86-64
  for f in Tarvic.exe velmo.exe; do
    [ -f "$f" ] || continue
    x86_64-w64-mingw32-objdump -f "$f" | grep -q "file format $want\$" || fail "$f is not $want"
  done
  cd "$root"
  rm -rf "$tmp"
  return $status
}

if [ "${1:-}" = --check ]; then
  [ -d "${2:-}" ] || { echo "usage: scripts/package.sh --check DIR" >&2; exit 2; }
  zips=("$2"/Tarvic-*.zip)
  [ -f "${zips[0]}" ] || { echo "package: no Tarvic-*.zip in $2" >&2; exit 1; }
  ok=0
  for z in "${zips[@]}"; do check_zip "$z" || ok=1; done
  [ $ok -eq 0 ] && echo "package: ${#zips[@]} zips hold what ships and verify"
  exit $ok
fi

out=${1:-$root/build/package}
bash scripts/install-deps.sh

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  epoch=$SOURCE_DATE_EPOCH
elif [ -e "$root/.git" ] && command -v git >/dev/null && epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
  :
else
  # A checkout without git (a fresh machine's copy): still one fixed time.
  epoch=$(date -u -d 2026-01-01 +%s)
  echo "package: no git commit found; files dated $(date -u -d "@$epoch" +%F)" >&2
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
for arch in "${archs[@]}"; do
  tree=$B/mingw-$arch
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DMINGW_VARIANT=win32 \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" >/dev/null
  cmake --build "$tree" -j"$jobs" --target Tarvic velmo >"$tree/package-build.log" 2>&1 ||
    { tail -30 "$tree/package-build.log" >&2; exit 1; }
  version=$(sed -n 's/^#define TARVIC_VERSION_TEXT "\(.*\)"$/\1/p' "$tree/tarvic/version.h")
  [ -n "$version" ] || { echo "package: no version in $tree/tarvic/version.h" >&2; exit 1; }
  dir=Tarvic-$version
  stage=$out/stage-$arch
  rm -rf "$stage"; mkdir -p "$stage/$dir"
  # strip stamps the current time into the PE header unless told a fixed one;
  # 0 is what the linker leaves.
  SOURCE_DATE_EPOCH=0 "$arch-w64-mingw32-strip" -o "$stage/$dir/Tarvic.exe" "$tree/tarvic/Tarvic.exe"
  SOURCE_DATE_EPOCH=0 "$arch-w64-mingw32-strip" -o "$stage/$dir/velmo.exe" "$tree/velmo/velmo.exe"
  cp help/tvhelp.htm velmo/zelk.dat "$stage/$dir/"
  for pic in $(pictures help/tvhelp.htm); do
    case $pic in
      */*|*\\*|*:*) echo "package: tvhelp.htm shows $pic; pictures ship beside it, named without a folder" >&2; exit 1 ;;
    esac
    [ -f "docs/$pic" ] || { echo "package: tvhelp.htm shows $pic, which docs/ does not have" >&2; exit 1; }
    cp "docs/$pic" "$stage/$dir/"
  done
  # Read in Notepad: CRLF line ends.
  sed 's/\r*$/\r/' help/readme.txt >"$stage/$dir/readme.txt"
  sed 's/\r*$/\r/' LICENSE >"$stage/$dir/LICENSE.txt"
  (cd "$stage/$dir" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >../SHA256SUMS)
  mv "$stage/SHA256SUMS" "$stage/$dir/"
  chmod 755 "$stage/$dir"
  find "$stage/$dir" -type f -exec chmod 644 {} +
  find "$stage/$dir" -exec touch -h -d "@$epoch" {} +
  zip=$out/$dir-$arch.zip
  rm -f "$zip"
  # Fixed order and attributes: names in sorted order, no owner or extra time
  # fields, times in UTC.
  (cd "$stage" && find "$dir" -type f | LC_ALL=C sort |
     TZ=UTC xargs zip -X -9 -q "$zip" "$dir/")
  rm -rf "$stage"
  echo "package: $zip"
done
