#!/usr/bin/env bash
# Measures what the saver sounds like: a headless capture of every scene with
# every sound on at full volume (one minute a scene, from scene 1, seven
# minutes in all), cut into its scenes, and every install wave on its own.
# Usage: bash scripts/measure_sound.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
work=${2:-${TMPDIR:-/tmp}/kv-measure-sound}
rm -rf "$work"
mkdir -p "$work/config/kravexsaver" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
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
# Each stretch runs from a scene's wipe to the next scene's logo; the first
# starts with the first wipe, the last is scene 1 again.
segments=${KV_SCENE_SECONDS:-0,19,79,139,199,259,319,420}
echo "== capture: scenes 1 to 5, then 1 again (stretches in seconds)"
"$build/soundcheck" ${KV_LIST_CLICKS:+--clicks} --segments "$segments" "$work/capture.wav"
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
