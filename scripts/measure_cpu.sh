#!/usr/bin/env bash
# CPU time of the saver beside simple 2D hacks of the xscreensaver-data
# package (what a Linux user would run instead), each on its own Xvfb of the
# same size, all at the same time, so that each program's share and its X
# server's share are measured in the same conditions.
#
# Usage: bash scripts/measure_cpu.sh [seconds] [hack ...]
#   seconds  length of the measured window (default 60)
#   hack     names under /usr/libexec/xscreensaver (default: popsquares deco)
# Env:
#   BUILD    build directory of the saver (default build); several, separated
#            by blanks, run side by side (before and after a change, same run)
#   SIZE     screen size (default 1920x1080)
#   PHASE    what of the saver is measured (default loop):
#              loop     the frame loop of the first scene, past logo and splash
#              splash   the 15-second splash over the saver (seconds: at most 14)
#              changes  scene changes back to back (logo and wipe), by the star key
#   SCENE    the first scene, 1 to 5 (default: the saver's own choice)
#   WARMUP   seconds before the window opens (default by PHASE: 22, 2.5, 22)
#   REPEAT   whole runs one after another (default 1); medians are reported
#   DISPLAY_FIRST  first X display number to use, one more for each program
#            (default: Xvfb picks free ones)
# The machine may be shared: repeat and read the medians.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
hacks=("$@")
[ ${#hacks[@]} -gt 0 ] || hacks=(popsquares deco)
read -r -a builds <<<"${BUILD:-build}"
size=${SIZE:-1920x1080}
phase=${PHASE:-loop}
repeat=${REPEAT:-1}
case $phase in
  loop | changes) warmup=${WARMUP:-22} ;;
  splash) warmup=${WARMUP:-2.5} ;;
  *) echo "PHASE=$phase: expected loop, splash or changes" >&2; exit 2 ;;
esac
hackdir=/usr/libexec/xscreensaver
ticks=$(getconf CLK_TCK)
for h in "${hacks[@]}"; do
  [ -x "$hackdir/$h" ] || { echo "no $hackdir/$h (apt-get install xscreensaver-data)" >&2; exit 1; }
done
[ "$phase" != changes ] || command -v xdotool >/dev/null || { echo "PHASE=changes needs xdotool" >&2; exit 1; }

work=$(mktemp -d)
pids=()
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

next_display=${DISPLAY_FIRST:-}
start_xvfb() {  # $1: name; sets $display
  local fifo=$work/$1.fd
  : >"$fifo"
  if [ -n "$next_display" ]; then
    display=":$next_display"
    # A server already there would answer for ours, and its figures would be
    # somebody else's.
    if [ -e "/tmp/.X$next_display-lock" ] || xdpyinfo -display "$display" >/dev/null 2>&1; then
      echo "display $display is taken: choose another DISPLAY_FIRST" >&2
      exit 1
    fi
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp -noreset 2>/dev/null &
    local xvfb=$!
    pids+=($xvfb)
    echo $xvfb >"$work/$1.xvfb"
    next_display=$((next_display + 1))
    for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb on $display did not start" >&2; exit 1; }
  else
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
    pids+=($!)
    echo $! >"$work/$1.xvfb"
    for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.1; done
    display=":$(head -n1 "$fifo")"
  fi
  echo "$display" >"$work/$1.display"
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
"${builds[0]}/kravexsaver-install" "$work/set" >/dev/null
if [ -n "${SCENE:-}" ]; then
  ini=$(find "$XDG_CONFIG_HOME" -name '*.ini' | head -n1)
  printf 'FirstScene=%s\n' "$SCENE" >>"$ini"
fi

savers=()
for b in "${builds[@]}"; do
  [ -x "$b/kravexsaver" ] || { echo "no $b/kravexsaver" >&2; exit 1; }
  # The name is a file name too: slashes become underscores, so that
  # builds of the same basename stay apart.
  if [ ${#builds[@]} -eq 1 ]; then savers+=(kravexsaver); else b=${b%/}; savers+=("saver:${b//\//_}"); fi
done
[ -z "$(printf '%s\n' "${savers[@]}" | sort | uniq -d)" ] || { echo "BUILD names one build twice" >&2; exit 2; }
names=("${savers[@]}" "${hacks[@]}")
# One run: every program on its own Xvfb; appends "run name cpu% x% rssKB" to $work/results.
run_once() {
  local run=$1 t i
  next_display=${DISPLAY_FIRST:-}
  for i in "${!builds[@]}"; do
    start_xvfb "${savers[$i]}"
    DISPLAY=$display SAVER_BACKEND=sdl SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
      /usr/bin/time -v -o "$work/${savers[$i]}.time" "${builds[$i]}/kravexsaver" /s &
    t=$!
    pids+=($t)
    record_child "$t" "${savers[$i]}"
  done
  for h in "${hacks[@]}"; do
    start_xvfb "$h"
    DISPLAY=$display /usr/bin/time -v -o "$work/$h.time" "$hackdir/$h" -root &
    t=$!
    pids+=($t)
    record_child "$t" "$h"
  done
  sleep "$warmup"
  local presser=
  if [ "$phase" = changes ]; then
    # A change takes 2 s of logo and 1.6 s of wipe; a star during one is ignored.
    (while :; do
      for n in "${savers[@]}"; do DISPLAY=$(cat "$work/$n.display") xdotool key KP_Multiply 2>/dev/null || true; done
      sleep 4
    done) &
    presser=$!
  fi
  declare -A before xbefore
  for n in "${names[@]}"; do
    before[$n]=$(cpu_ticks "$(cat "$work/$n.pid")")
    xbefore[$n]=$(cpu_ticks "$(cat "$work/$n.xvfb")")
  done
  sleep "$seconds"
  declare -A share xshare
  for n in "${names[@]}"; do
    local used xused
    used=$(( $(cpu_ticks "$(cat "$work/$n.pid")") - before[$n] ))
    xused=$(( $(cpu_ticks "$(cat "$work/$n.xvfb")") - xbefore[$n] ))
    share[$n]=$(awk -v u="$used" -v t="$ticks" -v s="$seconds" 'BEGIN{printf "%.3f", 100*u/t/s}')
    xshare[$n]=$(awk -v u="$xused" -v t="$ticks" -v s="$seconds" 'BEGIN{printf "%.3f", 100*u/t/s}')
  done
  [ -z "$presser" ] || { kill "$presser" 2>/dev/null || true; wait "$presser" 2>/dev/null || true; }
  for n in "${names[@]}"; do kill -TERM "$(cat "$work/$n.pid")" 2>/dev/null || true; done
  for n in "${names[@]}"; do
    for _ in $(seq 100); do [ -s "$work/$n.time" ] && break; sleep 0.2; done
    # Peak RSS of the whole run, from /usr/bin/time -v.
    local rss
    rss=$(awk -F: '/Maximum resident/{gsub(/ /, "", $2); print $2}' "$work/$n.time" 2>/dev/null || true)
    echo "$run $n ${share[$n]} ${xshare[$n]} ${rss:-0}" >>"$work/results"
  done
  rm -f "$work"/*.time
  stop_all
}

echo "phase $phase at $size: warming up ${warmup}s, then ${seconds}s measured; $repeat run(s)"
: >"$work/results"
for run in $(seq "$repeat"); do
  run_once "$run"
  printf '%-4s %-30s %12s %14s %12s %12s\n' run program "its CPU %" "its X server %" together "peak RSS MB"
  awk -v r="$run" '$1 == r {printf "%-4s %-30s %12.2f %14.2f %12.2f %12.1f\n", $1, $2, $3, $4, $3 + $4, $5 / 1024}' \
    "$work/results"
done

median() {  # stdin: numbers; prints their median
  sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
echo "-- medians of $repeat run(s)"
printf '%-30s %12s %14s %12s %12s\n' program "its CPU %" "its X server %" together "peak RSS MB"
declare -A together
for n in "${names[@]}"; do
  c=$(awk -v n="$n" '$2 == n {print $3}' "$work/results" | median)
  x=$(awk -v n="$n" '$2 == n {print $4}' "$work/results" | median)
  t=$(awk -v n="$n" '$2 == n {print $3 + $4}' "$work/results" | median)
  m=$(awk -v n="$n" '$2 == n {print $5 / 1024}' "$work/results" | median)
  together[$n]=$t
  printf '%-30s %12.2f %14.2f %12.2f %12.1f\n' "$n" "$c" "$x" "$t" "$m"
done
cheapest=
for h in "${hacks[@]}"; do
  if [ -z "$cheapest" ] || awk -v a="${together[$h]}" -v b="${together[$cheapest]}" 'BEGIN{exit !(a < b)}'; then
    cheapest=$h
  fi
done
for n in "${savers[@]}"; do
  awk -v a="${together[$n]}" -v b="${together[$cheapest]}" -v n="$cheapest" -v s="$n" \
    'BEGIN{ if (b > 0) printf "%s with its X server / %s with its X server (the cheaper) = %.3f\n", s, n, a / b;
            else printf "%s used no CPU\n", n }'
done
