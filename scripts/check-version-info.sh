#!/usr/bin/env bash
# Fails when the version resource of a program of the given build tree does
# not read what a file's Properties should show: the version as four numbers
# (1.4.3 is 1.4.3.0) in the numbers and in "FileVersion", and the maker, the
# copyright, the product name and a description. The maker's name is the one
# in LICENSE. The 64-bit windres reads both kinds of program.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_TREE" >&2; exit 2; }
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)

version=$(sed -n 's/^project(Tarvic VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 2; }
IFS=. read -r major minor patch <<<"$version"
maker=$(sed -n 's/^Copyright (c) [0-9]* //p' "$root/LICENSE")
[ -n "$maker" ] || { echo "no maker in LICENSE" >&2; exit 2; }

status=0
fail() { echo "$1: $2"; status=1; }
check() { # exe description
  local exe=$1 name rc field
  name=$(basename "$exe")
  if [ ! -f "$exe" ]; then fail "$name" "missing"; return; fi
  rc=$(x86_64-w64-mingw32-windres -i "$exe" -O rc) || { fail "$name" "resources not readable"; return; }
  for field in FILEVERSION PRODUCTVERSION; do
    grep -qx " $field $major, $minor, $patch, 0" <<<"$rc" ||
      fail "$name" "$field is not $major, $minor, $patch, 0: $(grep -m1 " $field " <<<"$rc")"
  done
  value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" <<<"$rc"; }
  [ "$(value FileVersion)" = "$major.$minor.$patch.0" ] ||
    fail "$name" "FileVersion is \"$(value FileVersion)\", not \"$major.$minor.$patch.0\""
  [ "$(value ProductVersion)" = "$version" ] ||
    fail "$name" "ProductVersion is \"$(value ProductVersion)\", not \"$version\""
  [ "$(value CompanyName)" = "$maker" ] || fail "$name" "CompanyName is \"$(value CompanyName)\", not \"$maker\""
  grep -q -- "$maker" <<<"$(value LegalCopyright)" || fail "$name" "LegalCopyright does not name \"$maker\""
  [ "$(value ProductName)" = "Tarvic" ] || fail "$name" "ProductName is \"$(value ProductName)\", not \"Tarvic\""
  [ "$(value FileDescription)" = "$2" ] || fail "$name" "FileDescription is \"$(value FileDescription)\""
  [ "$(value OriginalFilename)" = "$name" ] || fail "$name" "OriginalFilename is \"$(value OriginalFilename)\""
  [ $status -ne 0 ] || echo "$name: $version.0, $maker"
}
check "$build/tarvic/Tarvic.exe" "Tarvic boot default chooser and shutdown timer"
check "$build/velmo/velmo.exe" "velmo, the About viewer of Tarvic"
exit $status
