#!/usr/bin/env bash
# CPU time of the saver's frame loop under Xvfb, side by side with simple 2D
# hacks of the xscreensaver-data package (what a Linux user would run
# instead), each on its own Xvfb of the same size, all at the same time.
#
# Usage: bash scripts/measure_cpu.sh [seconds] [hack ...]
#   seconds  length of the measured window (default 60)
#   hack     names under /usr/libexec/xscreensaver (default: popsquares deco)
# Env: BUILD (default build), SIZE (default 1920x1080), WARMUP seconds before
# the window opens (default 20: the logo and the 15-second splash come first).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
hacks=("$@")
[ ${#hacks[@]} -gt 0 ] || hacks=(popsquares deco)
build=${BUILD:-build}
size=${SIZE:-1920x1080}
warmup=${WARMUP:-20}
hackdir=/usr/libexec/xscreensaver
ticks=$(getconf CLK_TCK)

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {  # $1: name; sets $display
  local fifo=$work/$1.fd
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  pids+=($!)
  echo $! >"$work/$1.xvfb"
  for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.1; done
  display=":$(head -n1 "$fifo")"
}

cpu_ticks() {  # utime + stime of a pid, in clock ticks
  awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}

record_child() {  # $1: pid of /usr/bin/time, $2: name; the program it started
  for _ in $(seq 50); do
    local c
    c=$(awk '{print $1}' "/proc/$1/task/$1/children" 2>/dev/null || true)
    [ -n "$c" ] && { echo "$c" >"$work/$2.pid"; return; }
    sleep 0.1
  done
  echo "$2 did not start" >&2
  exit 1
}

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$build/kravexsaver-install" "$work/set" >/dev/null

names=(kravexsaver)
start_xvfb saver
DISPLAY=$display SAVER_BACKEND=sdl SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  /usr/bin/time -v -o "$work/kravexsaver.time" "$build/kravexsaver" /s &
timer=$!
pids+=($timer)
record_child "$timer" kravexsaver
for h in "${hacks[@]}"; do
  if [ ! -x "$hackdir/$h" ]; then
    echo "no $hackdir/$h (apt-get install xscreensaver-data); skipped" >&2
    continue
  fi
  start_xvfb "$h"
  DISPLAY=$display /usr/bin/time -v -o "$work/$h.time" "$hackdir/$h" -root &
  t=$!
  pids+=($t)
  record_child "$t" "$h"
  names+=("$h")
done

echo "warming up ${warmup}s, then measuring ${seconds}s at $size"
sleep "$warmup"
declare -A before xbefore
for n in "${names[@]}"; do
  before[$n]=$(cpu_ticks "$(cat "$work/$n.pid")")
  xbefore[$n]=$(cpu_ticks "$(cat "$work/${n/kravexsaver/saver}.xvfb")")
done
sleep "$seconds"
printf '%-14s %10s %12s %14s\n' program "cpu s" "% of a core" "its Xvfb, %"
declare -A share
for n in "${names[@]}"; do
  used=$(( $(cpu_ticks "$(cat "$work/$n.pid")") - before[$n] ))
  xused=$(( $(cpu_ticks "$(cat "$work/${n/kravexsaver/saver}.xvfb")") - xbefore[$n] ))
  share[$n]=$(awk -v u="$used" -v t="$ticks" -v s="$seconds" 'BEGIN{printf "%.3f", 100*u/t/s}')
  printf '%-14s %10.2f %12s %14.3f\n' "$n" "$(awk -v u="$used" -v t="$ticks" 'BEGIN{print u/t}')" \
    "${share[$n]}" "$(awk -v u="$xused" -v t="$ticks" -v s="$seconds" 'BEGIN{print 100*u/t/s}')"
done
for n in "${names[@]}"; do
  [ "$n" = kravexsaver ] && continue
  awk -v a="${share[kravexsaver]}" -v b="${share[$n]}" -v n="$n" \
    'BEGIN{ if (b > 0) printf "saver / %s = %.3f\n", n, a/b; else printf "saver / %s: %s used no CPU\n", n, n }'
done

kill -TERM "$(cat "$work/kravexsaver.pid")" 2>/dev/null || true
for n in "${names[@]}"; do [ "$n" = kravexsaver ] || kill -TERM "$(cat "$work/$n.pid")" 2>/dev/null || true; done
for _ in $(seq 100); do
  [ -s "$work/kravexsaver.time" ] && break
  sleep 0.2
done
for n in "${names[@]}"; do
  [ -s "$work/$n.time" ] || continue
  echo "-- /usr/bin/time -v $n (whole run)"
  grep -E "User time|System time|Elapsed|Maximum resident|Exit status" "$work/$n.time" | sed 's/^\s*/   /'
done
