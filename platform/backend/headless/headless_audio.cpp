/*
 * Turns virtual time into rendered stereo frames. AdvanceTo works out how many frames are due
 * since the start and pulls them chunk by chunk from the current source into a zeroed buffer. Each
 * chunk then goes to the WAV writer and to the in-memory capture. Start wraps a mixer as the
 * source; once Stop clears it, the frames rendered are silence.
 */
#include "platform/backend/headless/headless_audio.h"

#include <algorithm>

#include "platform/dsound/mixer.h"

namespace kv::backend {
namespace {
constexpr int kChunkFrames = 4096;
}

bool HeadlessAudio::Start(ds::Mixer* mixer) {
  if (!mixer) return false;
  StartSource([mixer](int16_t* out, int frames) { mixer->Render(out, frames); });
  return true;
}

void HeadlessAudio::Stop() { source_ = nullptr; }

void HeadlessAudio::StartSource(Source source) { source_ = std::move(source); }

bool HeadlessAudio::OpenFile(const std::string& path) { return wav_.Open(path, ds::kMixRate); }

void HeadlessAudio::Capture(size_t maxFrames) {
  captureLimit_ = maxFrames;
  captured_.clear();
}

void HeadlessAudio::AdvanceTo(uint64_t elapsedMs) {
  // Counting from the start, not per step, keeps fractional frames exact.
  const uint64_t due = elapsedMs * ds::kMixRate / 1000;
  if (due <= frames_) return;
  const bool silent = !source_;
  const bool kept = wav_.IsOpen() || captured_.size() / 2 < captureLimit_;
  // With no source and nowhere to keep the output, the frame count just jumps ahead, so later
  // output still lines up with the clock.
  if (silent && !kept) {
    frames_ = due;
    return;
  }
  chunk_.resize(static_cast<size_t>(kChunkFrames) * 2);
  while (frames_ < due) {
    const int n = static_cast<int>(std::min<uint64_t>(kChunkFrames, due - frames_));
    std::fill_n(chunk_.begin(), static_cast<size_t>(n) * 2, int16_t{0});
    if (source_) source_(chunk_.data(), n);
    Deliver(chunk_.data(), static_cast<size_t>(n));
    frames_ += static_cast<uint64_t>(n);
  }
}

void HeadlessAudio::Deliver(const int16_t* interleaved, size_t frames) {
  wav_.Append(interleaved, frames);
  // captured_ holds two samples per frame; room is the number of frames still under the limit, and
  // it never goes below zero.
  const size_t room = captureLimit_ - std::min(captureLimit_, captured_.size() / 2);
  const size_t kept = std::min(room, frames);
  captured_.insert(captured_.end(), interleaved, interleaved + kept * 2);
}

}  // namespace kv::backend
