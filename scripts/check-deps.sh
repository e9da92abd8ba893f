#!/usr/bin/env bash
# Fails when the build or the tests call a program that neither a minimal
# Debian system nor a package named by scripts/install-deps.sh (with what it
# depends on) brings. A package installed by hand would otherwise hide the gap
# on the machine where the tests pass, and a fresh machine would fail.
#
# The programs are found in the scripts the two README commands run (words in
# command position, outside heredocs and single quotes), the CMake generator
# they ask for, and the compilers and emulator the toolchain files name, for
# every thread variant and architecture.
set -euo pipefail
cd "$(dirname "$0")/.."

scanned=(scripts/*.sh e2e/*.sh .ci/run)
# Runs on the host to build the fresh machine, not on it.
scanned=("${scanned[@]/scripts\/fresh-check.sh}")

called=$(perl - "${scanned[@]}" -- cmake/*.cmake <<'PERL'
use strict; use warnings;
my (@sh, @cm, $to_cmake);
for (@ARGV) { if ($_ eq '--') { $to_cmake = 1; next } $to_cmake ? push @cm, $_ : ($_ ne '' && push @sh, $_) }
my (%called, %functions);
sub emit { my ($w, $where) = @_; $called{$w} //= $where }
# Words after which the next word is itself a command.
my %prefix = map { $_ => 1 } qw(then do else elif if while until ! exec time command nohup env sudo xargs);
# Blanks out what the shell treats as data (comments, quoted text, heredoc
# bodies, array values, arithmetic), marks where a simple command ends with
# ";" and a command substitution with \x01...\x02, keeping every character's
# place so that line numbers still hold ("\x03" is a continued line).
sub code_of {
  my ($text) = @_;
  my ($out, @ctx, @heredocs) = ('', 'N');
  my ($i, $n) = (0, length $text);
  my $blank = sub { my $s = shift; $s =~ s/[^\n]/ /g; $s };
  while ($i < $n) {
    my $c = substr($text, $i, 1);
    my $two = substr($text, $i, 2);
    my $top = $ctx[-1];
    if ($c eq "\n" && $top ne 'S' && $top ne 'D') {
      $out .= "\n"; $i++;
      while (defined(my $end = shift @heredocs)) {   # bodies follow the line
        while ($i < $n) {
          my $eol = index($text, "\n", $i); $eol = $n - 1 if $eol < 0;
          my $l = substr($text, $i, $eol - $i + 1); $i = $eol + 1; $out .= $blank->($l);
          last if $l =~ /^\s*\Q$end\E\s*$/;
        }
      }
      next;
    }
    if ($top eq 'S' || $top eq 'R') { pop @ctx if $c eq ($top eq 'S' ? "'" : ')'); $out .= $blank->($c); $i++; next }
    if ($top eq 'A') { if ($two eq '))') { pop @ctx; $out .= '  '; $i += 2 } else { $out .= $blank->($c); $i++ } next }
    if ($c eq '\\') { $out .= $two eq "\\\n" ? " \x03" : $blank->($two); $i += 2; next }
    if (substr($text, $i, 3) eq '$((') { push @ctx, 'A'; $out .= '   '; $i += 3; next }
    if ($two eq '$(') { push @ctx, 'C'; $out .= "\x01 "; $i += 2; next }
    if ($c eq '`') { if ($top eq 'B') { pop @ctx; $out .= "\x02" } else { push @ctx, 'B'; $out .= "\x01" } $i++; next }
    if ($top eq 'D') { pop @ctx if $c eq '"'; $out .= $blank->($c); $i++; next }
    if ($c eq "'") { push @ctx, 'S'; $out .= ' '; $i++; next }
    if ($c eq '"') { push @ctx, 'D'; $out .= ' '; $i++; next }
    if ($c eq ')' && $top eq 'C') { pop @ctx; $out .= "\x02"; $i++; next }
    if ($c eq '(' && $i > 0 && substr($text, $i - 1, 1) eq '=') { push @ctx, 'R'; $out .= ' '; $i++; next }
    if ($c eq '(') { push @ctx, 'P'; $out .= ';'; $i++; next }
    if ($c eq ')' && $top eq 'P') { pop @ctx; $out .= ';'; $i++; next }
    if ($c eq '#' && ($i == 0 || substr($text, $i - 1, 1) =~ /[\s;]/)) {
      my $eol = index($text, "\n", $i); $eol = $n if $eol < 0;
      $out .= ' ' x ($eol - $i); $i = $eol; next;
    }
    if ($two eq '<<' && substr($text, $i, 3) ne '<<<' && substr($text, $i) =~ /^<<-?\s*(['"]?)(\w+)\1/) {
      push @heredocs, $2; $out .= ' ' x length($&); $i += length($&); next;
    }
    $out .= $c =~ /[|&{}]/ ? ';' : $c; $i++;
  }
  return $out;
}
# Each simple command of a chunk: the first word that is not an assignment,
# a redirection or a known prefix (with its options).
sub commands_of {
  my ($chunk, $where) = @_;
  for my $part (split /[;\n\x03]/, $chunk) {
    my @w = split ' ', $part;
    while (@w) {
      my $w = shift @w;
      next if $w =~ /^\w+(\[.*\])?\+?=/ || $w =~ /^[<>\d]/;
      emit($w, $where) if $w =~ /^(env|xargs|nohup|timeout)$/;
      if ($prefix{$w} || $w eq '$SUDO') { shift @w while @w && ($w[0] =~ /^-/ || $w[0] =~ /^\w+=/); next }
      if ($w eq 'runuser') { emit($w, $where); shift @w while @w && $w[0] ne '--'; shift @w; next }
      if ($w eq 'run_step') { shift @w; next }   # run_step NAME COMMAND...
      last if $w =~ /^(for|case|select|local|declare|export|readonly|unset|read|\[\[?)$/;
      emit($w, $where) if $w =~ /^[A-Za-z][\w.+-]*$/;
      last;
    }
  }
}
for my $f (@sh) {
  open my $in, '<', $f or die "$f: $!";
  my $text = do { local $/; <$in> };
  $functions{$1} = 1 while $text =~ /^\s*(?:function\s+)?([\w-]+)\s*\(\)/mg;
  emit('ninja', $f) if $text =~ /-G\s+Ninja\b/;
  emit($1, $f) while $text =~ /\b(?:CC|CXX)=([\w.+-]+)/g;
  my $code = code_of($text);
  my $line_at = sub { 1 + (() = substr($code, 0, shift) =~ /[\n\x03]/g) };
  # Innermost substitutions first; each leaves a word that is no command.
  while ($code =~ /\x01([^\x01\x02]*)\x02/) {
    my ($at, $len, $inner) = ($-[0], $+[0] - $-[0], $1);
    my $lines = () = $inner =~ /[\n\x03]/g;
    commands_of($inner, "$f:" . $line_at->($at));
    substr($code, $at, $len) = '$' . ("\x03" x $lines) . (' ' x ($len - 1 - $lines));
  }
  my $ln = 0;
  for my $line (split /\n/, $code, -1) {
    $ln++;
    my @parts = split /\x03/, $line, -1;
    commands_of($_, "$f:" . $ln++) for @parts;
    $ln--;
  }
}
for my $f (@cm) {
  open my $in, '<', $f or die "$f: $!";
  while (my $line = <$in>) {
    next unless $line =~ /^\s*set\(\s*CMAKE_(?:\w+_COMPILER|CROSSCOMPILING_EMULATOR)\s+(\S+?)\s*\)/;
    my @names = ($1);
    # The toolchain files serve both thread variants and both architectures.
    my %values = ('^MINGW_VARIANT$' => [qw(win32 posix)], 'ARCH' => [qw(i686 x86_64)]);
    while (grep { /\$\{(\w+)\}/ } @names) {
      @names = map {
        my $n = $_;
        if ($n =~ /\$\{(\w+)\}/) { my $v = $1; my ($k) = grep { $v =~ /$_/ } keys %values;
          die "$f: cannot expand \${$v}\n" unless $k; map { (my $x = $n) =~ s/\$\{\Q$v\E\}/$_/; $x } @{$values{$k}} }
        else { $n }
      } @names;
    }
    emit($_, "$f:$.") for @names;
  }
}
print "$_\t$called{$_}\n" for sort grep { !$functions{$_} } keys %called;
PERL
)

# Every installed package the base system or the named packages bring.
allowed=$(bash scripts/install-deps.sh --list | perl -e '
  my @roots = map { chomp; s/:.*//; $_ } <STDIN>;
  my (%deps, %provides);
  local $/ = "";
  open my $s, "<", "/var/lib/dpkg/status" or die;
  while (<$s>) {
    next unless /^Status: install ok installed$/m;
    my ($p) = /^Package: (\S+)/m;
    push @roots, $p if /^Essential: yes$/m || /^Priority: required$/m;
    for my $field (qw(Depends Pre-Depends)) {
      next unless /^$field: (.*)$/m;
      push @{$deps{$p}}, map { /^\s*([^\s:(]+)/ ? $1 : () } split /[,|]/, $1;
    }
    $deps{$p} //= [];
    if (/^Provides: (.*)$/m) { push @{$provides{$1}}, $p for map { /^\s*([^\s:(]+)/ ? $1 : () } split /,/, $1 }
  }
  my %seen;
  while (defined(my $p = shift @roots)) {
    next if $seen{$p}++;
    push @roots, grep { exists $deps{$_} } map { ($_, @{$provides{$_} // []}) } @{$deps{$p} // []};
  }
  print "$_\n" for sort grep { exists $deps{$_} } keys %seen;')

# owner PATH: the package that installed PATH (merged /usr taken into account).
owner() {
  local p
  for p in "$1" "$(readlink -f "$1")"; do
    for q in "$p" "${p#/usr}" "/usr$p"; do
      dpkg-query -S "$q" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return 0
    done
  done
  return 1
}

status=0
while IFS=$'\t' read -r prog where; do
  [ -n "$prog" ] || continue
  case $(type -t "$prog" || true) in builtin|keyword) continue ;; esac
  if ! path=$(type -P "$prog"); then
    echo "check-deps: $where calls '$prog', which is not installed; add its package to scripts/install-deps.sh." >&2
    status=1; continue
  fi
  # A copy put in /usr/local by hand may shadow the packaged one; a fresh
  # machine finds the packaged one, so that is the one that counts.
  pkg=
  while read -r candidate; do
    if pkg=$(owner "$candidate"); then path=$candidate; break; fi
  done < <(type -a -P "$prog")
  if [ -z "$pkg" ]; then
    echo "check-deps: $where calls '$prog' ($path), which no Debian package installed; a fresh machine will not have it." >&2
    status=1; continue
  fi
  [ -z "${CHECK_DEPS_VERBOSE:-}" ] || echo "$prog	$pkg	$where"
  if ! grep -qx "$pkg" <<<"$allowed"; then
    echo "check-deps: $where calls '$prog' from the package $pkg, which scripts/install-deps.sh does not install; add it there." >&2
    status=1
  fi
done <<<"$called"
[ $status -eq 0 ] && echo "check-deps: $(wc -l <<<"$called") programs called, each from the base system or an installed-by-us package"
exit $status
