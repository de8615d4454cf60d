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
#   SCENE    the first scene, 1 to 5 (default: the saver's own choice); several,
#            separated by blanks ("1 2 3 4 5"), run each build once per scene,
#            all at the same time
#   WARMUP   seconds before the window opens (default by PHASE: 22, 2.5, 22)
#   REPEAT   whole runs one after another (default 1); medians are reported
#   DISPLAY_FIRST  first X display number to use, one more for each program
#            (default: Xvfb picks free ones)
# Each run prints the load average before and after its window, every
# program's CPU, and each saver's frames and CPU per frame (its own CPU over
# the frames it drew in the window, counted by scripts/frame_counter.c) and
# its ratio to the cheaper hack of the same run. The summary gives medians
# with [lowest-highest] over the runs.
# The machine may be shared: repeat and read the medians of the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
hacks=("$@")
[ ${#hacks[@]} -gt 0 ] || hacks=(popsquares deco)
read -r -a builds <<<"${BUILD:-build}"
read -r -a scenes <<<"${SCENE:-}"
[ ${#scenes[@]} -gt 0 ] || scenes=("")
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

export XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
XDG_CONFIG_HOME=$work/config "${builds[0]}/kravexsaver-install" "$work/set" >/dev/null
cc -O2 -shared -fPIC -o "$work/frame_counter.so" scripts/frame_counter.c -ldl

# One saver per build and scene, each with its own settings.
savers=() saver_build=() saver_config=()
for b in "${builds[@]}"; do
  [ -x "$b/kravexsaver" ] || { echo "no $b/kravexsaver" >&2; exit 1; }
  for sc in "${scenes[@]}"; do
    # The name is a file name too: slashes become underscores, so that
    # builds of the same basename stay apart.
    if [ ${#builds[@]} -eq 1 ]; then n=kravexsaver; else n=${b%/}; n="saver:${n//\//_}"; fi
    [ -z "$sc" ] || n="$n:scene$sc"
    config=$work/config-${#savers[@]}
    cp -r "$work/config" "$config"
    if [ -n "$sc" ]; then
      ini=$(find "$config" -name '*.ini' | head -n1)
      printf 'FirstScene=%s\n' "$sc" >>"$ini"
    fi
    savers+=("$n") saver_build+=("$b") saver_config+=("$config")
  done
done
[ -z "$(printf '%s\n' "${savers[@]}" | sort | uniq -d)" ] || { echo "BUILD names one build twice" >&2; exit 2; }
names=("${savers[@]}" "${hacks[@]}")
frames() {  # frames counted so far by a saver's frame counter
  od -An -t u8 "$work/$1.frames" 2>/dev/null | tr -d ' ' || echo 0
}

# One run: every program on its own Xvfb; appends
# "run name cpu% x% rssKB frames" to $work/results and the load to $work/loads.
run_once() {
  local run=$1 t i
  next_display=${DISPLAY_FIRST:-}
  for i in "${!savers[@]}"; do
    start_xvfb "${savers[$i]}"
    : >"$work/${savers[$i]}.frames"
    DISPLAY=$display SAVER_BACKEND=sdl SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
      XDG_CONFIG_HOME=${saver_config[$i]} KV_FRAME_COUNT_FILE=$work/${savers[$i]}.frames \
      LD_PRELOAD=$work/frame_counter.so \
      /usr/bin/time -v -o "$work/${savers[$i]}.time" "${saver_build[$i]}/kravexsaver" /s &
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
  declare -A before xbefore fbefore
  local load0
  load0=$(cut -d' ' -f1 /proc/loadavg)
  for n in "${names[@]}"; do
    before[$n]=$(cpu_ticks "$(cat "$work/$n.pid")")
    xbefore[$n]=$(cpu_ticks "$(cat "$work/$n.xvfb")")
    fbefore[$n]=$(frames "$n")
  done
  sleep "$seconds"
  declare -A share xshare drawn
  for n in "${names[@]}"; do
    local used xused
    used=$(( $(cpu_ticks "$(cat "$work/$n.pid")") - before[$n] ))
    xused=$(( $(cpu_ticks "$(cat "$work/$n.xvfb")") - xbefore[$n] ))
    drawn[$n]=$(( $(frames "$n") - fbefore[$n] ))
    share[$n]=$(awk -v u="$used" -v t="$ticks" -v s="$seconds" 'BEGIN{printf "%.3f", 100*u/t/s}')
    xshare[$n]=$(awk -v u="$xused" -v t="$ticks" -v s="$seconds" 'BEGIN{printf "%.3f", 100*u/t/s}')
  done
  echo "$run $load0 $(cut -d' ' -f1 /proc/loadavg)" >>"$work/loads"
  [ -z "$presser" ] || { kill "$presser" 2>/dev/null || true; wait "$presser" 2>/dev/null || true; }
  for n in "${names[@]}"; do kill -TERM "$(cat "$work/$n.pid")" 2>/dev/null || true; done
  for n in "${names[@]}"; do
    for _ in $(seq 100); do [ -s "$work/$n.time" ] && break; sleep 0.2; done
    # Peak RSS of the whole run, from /usr/bin/time -v.
    local rss
    rss=$(awk -F: '/Maximum resident/{gsub(/ /, "", $2); print $2}' "$work/$n.time" 2>/dev/null || true)
    echo "$run $n ${share[$n]} ${xshare[$n]} ${rss:-0} ${drawn[$n]}" >>"$work/results"
  done
  rm -f "$work"/*.time
  stop_all
}

is_hack() {
  local h
  for h in "${hacks[@]}"; do [ "$h" = "$1" ] && return 0; done
  return 1
}
# Appends "run name ratio" to $work/ratios: each program's CPU with its X
# server's over the cheaper hack's of the same run.
ratios_of_run() {
  local run=$1 cheap= best= n t
  for n in "${hacks[@]}"; do
    t=$(awk -v r="$run" -v n="$n" '$1 == r && $2 == n {print $3 + $4}' "$work/results")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a < b)}'; then best=$t cheap=$n; fi
  done
  echo "$run $cheap" >>"$work/cheapest"
  awk -v r="$run" -v b="$best" '$1 == r {printf "%s %s %.3f\n", $1, $2, (b > 0 ? ($3 + $4) / b : 0)}' \
    "$work/results" >>"$work/ratios"
}

echo "phase $phase at $size: warming up ${warmup}s, then ${seconds}s measured; $repeat run(s)"
: >"$work/results"
: >"$work/ratios"
: >"$work/loads"
: >"$work/cheapest"
for run in $(seq "$repeat"); do
  run_once "$run"
  ratios_of_run "$run"
  read -r _ l0 l1 < <(awk -v r="$run" '$1 == r' "$work/loads")
  echo "run $run: load average $l0 before, $l1 after; ratio to $(awk -v r="$run" '$1 == r {print $2}' "$work/cheapest")"
  printf '%-36s %9s %9s %9s %9s %7s %9s %8s\n' program "its CPU %" "X %" together "ratio" frames "ms/frame" "RSS MB"
  join -j1 <(awk -v r="$run" '$1 == r {print $2, $3, $4, $5, $6}' "$work/results" | sort) \
    <(awk -v r="$run" '$1 == r {print $2, $3}' "$work/ratios" | sort) |
    awk -v t="$ticks" -v s="$seconds" '{
      ms = $5 > 0 ? 10 * $2 * s / $5 : 0
      printf "%-36s %9.2f %9.2f %9.2f %9.2f %7d %9.3f %8.1f\n", $1, $2, $3, $2 + $3, $6, $5, ms, $4 / 1024 }'
done

median() {  # stdin: numbers; prints "median [lowest-highest]"
  sort -g | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    if (NR > 1) printf "%.2f [%.2f-%.2f]", m, v[1], v[NR]; else printf "%.2f", m }'
}
median3() {  # the same with three decimals
  sort -g | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    if (NR > 1) printf "%.3f [%.3f-%.3f]", m, v[1], v[NR]; else printf "%.3f", m }'
}
echo "-- medians [lowest-highest] of $repeat run(s); load averages $(awk '{printf "%s-%s ", $2, $3}' "$work/loads")"
printf '%-36s %-20s %-20s %-22s %-22s %-20s\n' program "its CPU %" "together" "ratio" "ms/frame" "peak RSS MB"
for n in "${names[@]}"; do
  c=$(awk -v n="$n" '$2 == n {print $3}' "$work/results" | median)
  t=$(awk -v n="$n" '$2 == n {print $3 + $4}' "$work/results" | median)
  q=$(awk -v n="$n" '$2 == n {print $3}' "$work/ratios" | median)
  f="-"
  is_hack "$n" || f=$(awk -v n="$n" -v s="$seconds" '$2 == n && $6 > 0 {print 10 * $3 * s / $6}' "$work/results" | median3)
  m=$(awk -v n="$n" '$2 == n {print $5 / 1024}' "$work/results" | median)
  printf '%-36s %-20s %-20s %-22s %-22s %-20s\n' "$n" "$c" "$t" "$q" "$f" "$m"
done
