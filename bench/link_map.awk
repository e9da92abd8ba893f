# Reads a GNU ld link map and prints what each kept input section adds to the
# image: "O <bytes> <object>" per object file or archive member, and
# "S <bytes> <section> <object>" per input section (with -ffunction-sections,
# a section's name carries its function's symbol). Uninitialised data takes no
# room in the file and is left out.
function hex(h,   i, v) {
  v = 0; h = tolower(substr(h, 3))
  for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
  return v
}
function kept(section, addr, size, file,   bytes) {
  bytes = hex(size)
  if (out == ".bss" || out ~ /^\.debug/ || out == "/DISCARD/" || bytes == 0 || hex(addr) == 0) return
  sub(/.*\//, "", file)
  perObject[file] += bytes
  printf "S %d %s %s\n", bytes, section, file
}
/^Linker script and memory map/ { inMap = 1; next }
!inMap { next }
/^[.\/A-Za-z_]/ { out = $1; pending = ""; next }
# An input section whose name is too long shares no line with its address.
/^ [^ ]+$/ { pending = $1; next }
{
  if (pending != "" && $1 ~ /^0x/ && $2 ~ /^0x/ && NF >= 3) {
    file = $3; for (i = 4; i <= NF; i++) file = file " " $i
    kept(pending, $1, $2, file)
  } else if ($1 ~ /^[.*A-Za-z_]/ && $2 ~ /^0x/ && $3 ~ /^0x/ && NF >= 4) {
    file = $4; for (i = 5; i <= NF; i++) file = file " " $i
    kept($1, $2, $3, file)
  }
  pending = ""
}
END { for (f in perObject) printf "O %d %s\n", perObject[f], f }
