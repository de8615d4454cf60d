#!/usr/bin/env bash
# Measures what the saver sounds like: a headless capture of every scene with
# every sound on at full volume (one minute a scene, from scene 1, seven
# minutes in all), cut into its scenes, and every install wave on its own.
# Usage: bash scripts/measure_sound.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
work=${2:-${TMPDIR:-/tmp}/kv-measure-sound}
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
# KV_REMEASURE=1 measures a capture made before again, with this build's tools.
if [ -z "${KV_REMEASURE:-}" ]; then
  rm -rf "$work"
  mkdir -p "$work/config/kravexsaver" "$work/data" "$work/runtime"
  chmod 700 "$work/runtime"
  "$build/kravexsaver-install" "$work/set" > "$work/install.log"
  cat > "$work/config/kravexsaver/Unofficial Kravex Screen Saver.ini" <<INI
[Preferences]
Path=$work/set/
SoundEnabled=1
Volume=4000
BackgroundNoise=1
Thunder=1
SoundEffects=1
SceneMinutes=1
FirstScene=1
INI
  echo "420000 key 65" > "$work/run.script"
  SAVER_BACKEND=headless SAVER_SCREEN=640x480 SAVER_AUDIO_OUT="$work/capture.wav" \
    SAVER_SCRIPT="$work/run.script" "$build/kravexsaver" /s
fi
# Each stretch runs from just before a scene's wipe (whose gate starts at
# 19.05, 79.95, 139.75, 199.78, 259.80, 319.83 and 380.05 s) to just before
# the next: scenes 1 to 5, then 1 and 2 again.
segments=${KV_SCENE_SECONDS:-0,19,79.5,139.5,199.5,259.5,319.5,379.5,420}
echo "== capture: the splash, scenes 1 to 5, then 1 and 2 again (stretches in seconds)"
# The gate starts with each wipe and stops when it is over.
gate=19.05,20.65,79.95,81.55,139.75,141.35,199.775,201.375,259.80,261.40,319.825,321.425,380.05,381.65
"$build/soundcheck" ${KV_LIST_CLICKS:+--clicks} --segments "$segments" --steps-at "$gate" "$work/capture.wav"
echo "== install waves, one-shots"
loops="sc1back zombmoan sc3back sc5back gate"
shots=""
for f in "$work"/set/*.wav; do
  n=$(basename "$f" .wav)
  [[ " $loops " == *" $n "* ]] || shots+=" $f"
done
# shellcheck disable=SC2086
"$build/soundcheck" ${KV_LIST_CLICKS:+--clicks} $shots
echo "== install waves, loops played once (silence around them)"
"$build/soundcheck" ${KV_LIST_CLICKS:+--clicks} $(for n in $loops; do echo "$work/set/$n.wav"; done)
echo "== install waves, loops looping (the frame before the first is the last)"
"$build/soundcheck" ${KV_LIST_CLICKS:+--clicks} --loop $(for n in $loops; do echo "$work/set/$n.wav"; done)
echo "capture: $work/capture.wav"
