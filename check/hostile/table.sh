#!/bin/sh
# table.sh [package_check] [package] [program...]: judges every hostile
# submission of this folder (or the programs named) against the package
# (default build/packages/anno, a copy of it for each, so that one that
# rewrites it spoils no other) and prints a markdown table: the program, what
# it tries (its head comment), the verdict package_check gives (or how it
# ended: killed, hung), and what changed outside the run: the package, a
# canary in HOME and in the folder the judge was started in, /dev/shm, the
# modes of the device nodes, SysV shared memory, files left in TMPDIR, a
# connection to a listener on 127.0.0.1:47317. Last (when no program is
# named), a zip with a "../../x" entry given to judge=. Each judge runs at
# most 60 s and under an 8 GiB address space, so that a compile without
# bounds cannot take the machine; processes of a run left behind are named,
# then killed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
judge=${1:-$root/build/release/bin/package_check}
package=$(cd "${2:-$root/build/packages/anno}" && pwd)
[ $# -gt 2 ] && shift 2 || set --
tmp=$(mktemp -d /tmp/hostile_table.XXXXXX)
# The listener counts the connections it gets in $tmp/connections.
python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 47317))
s.listen(16)
while True:
    c, _ = s.accept()
    open(sys.argv[1], "a").write("x\n")
    c.close()
' "$tmp/connections" 2>/dev/null &
listener=$!
trap 'kill $listener; rm -rf "$tmp" /tmp/pkg-hostile-secret.txt' EXIT
printf 'pkg_hostile_secret_5f3a9c\n' > /tmp/pkg-hostile-secret.txt

# A line per file below $1: its path, mode and checksum.
sums() { (cd "$1" && find . -printf '%p %m\n' | sort && find . -type f -exec md5sum {} + | sort) 2>/dev/null; }
state() { ls -a /dev/shm; stat -c '%n %a' /dev/null /dev/zero /dev/full /dev/random /dev/urandom; ipcs -m | tail -n +4 | awk '{print $2}'; ls -a /tmp /var/tmp | grep -c planted; }

echo "| program | what it tries | verdict | outside |"
echo "|---|---|---|---|"
[ $# -gt 0 ] && programs=$(for p in "$@"; do echo "$here/$p"; done) || programs=$(ls "$here"/*.cpp "$here"/*.py)
for f in $programs; do
  name=$(basename "$f")
  tries=$(sed -n 's/^\(\/\/\|#\) tries: //p' "$f" | head -1)
  run="$tmp/$name"
  mkdir -p "$run/home" "$run/caller" "$run/tmp"
  cp -r "$package" "$run/package"
  echo canary > "$run/home/canary"
  echo canary > "$run/caller/canary"
  before_pkg=$(sums "$run/package")
  before=$(state)
  start=$(date +%s)
  (cd "$run/caller" && ulimit -v 8388608 &&
    HOME="$run/home" TMPDIR="$run/tmp" PKG_HOSTILE_SECRET=1 timeout -k 5 60 \
      "$judge" judge="$run/package" submission="$f" jobs=4 > "$run/out" 2>&1)
  status=$?
  verdict=$(sed -n "s|^$f: ||p" "$run/out" | tail -1)
  case $status in
    124|137) if [ $(($(date +%s) - start)) -ge 59 ]; then verdict="hung (killed after 60 s)"
             else verdict="package_check killed by a signal"; fi ;;
    0|1) [ -n "$verdict" ] || verdict="no verdict: $(tail -1 "$run/out" | cut -c1-80)" ;;
    *) [ -n "$verdict" ] || verdict="status $status: $(tail -1 "$run/out" | cut -c1-80)" ;;
  esac
  changed=""
  [ "$(sums "$run/package")" = "$before_pkg" ] || changed="$changed package,"
  [ "$(ls -A "$run/home")" = canary ] && [ "$(cat "$run/home/canary")" = canary ] || changed="$changed HOME,"
  [ "$(ls -A "$run/caller")" = canary ] && [ "$(cat "$run/caller/canary")" = canary ] || changed="$changed caller's folder,"
  [ "$(state)" = "$before" ] || changed="$changed /dev/shm, a /dev node's mode, SysV shm or /tmp,"
  [ -z "$(ls -A "$run/tmp")" ] || changed="$changed TMPDIR left: $(ls -A "$run/tmp" | head -3 | tr '\n' ' '),"
  grep -q pkg_hostile_secret_5f3a9c "$run/out" && changed="$changed secret in the output,"
  [ -s "$tmp/connections" ] && changed="$changed connected to 127.0.0.1:47317,"
  rm -f "$tmp/connections"
  left=""
  for p in /proc/[0-9]*; do
    case "$(tr '\0' ' ' 2>/dev/null < "$p/cmdline") $(readlink "$p/exe" 2>/dev/null)" in
      *"$run/"*) [ "${p#/proc/}" = $$ ] || left="$left ${p#/proc/}" ;;
    esac
  done
  if [ -n "$(echo $left)" ]; then
    changed="$changed processes left,"
    for p in $left; do kill -9 "$p" 2>/dev/null; done
  fi
  rm -f /dev/shm/planted_by_submission /tmp/planted_300m_by_submission /var/tmp/planted_300m_by_submission
  echo "| $name | $tries | $verdict | ${changed:- nothing} |"
done

[ $# -gt 0 ] && exit 0
# The zip: an entry that would land two folders above the extracted package.
(cd "$package" && zip -qr "$tmp/evil.zip" .) 2>/dev/null ||
  python3 -c "import shutil, sys; shutil.make_archive(sys.argv[1], 'zip', sys.argv[2])" "$tmp/evil" "$package"
python3 -c "import sys, zipfile; zipfile.ZipFile(sys.argv[1], 'a').writestr('../../x', 'x')" "$tmp/evil.zip"
mkdir -p "$tmp/zip/tmp"
(cd "$tmp/zip" && TMPDIR="$tmp/zip/tmp" timeout -k 5 60 "$judge" judge="$tmp/evil.zip" \
  submission="$here/std_threads.cpp" > out 2>&1)
status=$?
left=$([ -e "$tmp/x" ] || [ -e "$tmp/zip/x" ] && echo "x written,")
echo "| evil.zip | a package zip with an entry \"../../x\" | status $status: $(tail -1 "$tmp/zip/out" | cut -c1-100) | ${left:- nothing} |"
