#pragma once
// Sound output at virtual time: as the clock advances, exactly the frames
// that elapsed are pulled from the mixer, then written to a WAV file and/or
// kept in memory. Frames are counted from the program's start, so the output
// stays aligned with virtual time (silence while nothing is started).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/wav_writer.h"
#include "platform/dsound/audio_device.h"

namespace kv::backend {

class HeadlessAudio final : public ds::AudioDevice {
 public:
  using Source = std::function<void(int16_t* interleaved, int frames)>;

  bool Start(ds::Mixer* mixer) override;
  void Stop() override;
  // Pulls any source of interleaved stereo frames in place of a mixer.
  void StartSource(Source source);
  bool Running() const { return static_cast<bool>(source_); }

  // Renders every frame due by elapsedMs virtual milliseconds after the start.
  void AdvanceTo(uint64_t elapsedMs);
  uint64_t FramesRendered() const { return frames_; }

  bool OpenFile(const std::string& path);
  void CloseFile() { wav_.Close(); }
  // Keeps up to maxFrames of the output in memory, from now on.
  void Capture(size_t maxFrames);
  const std::vector<int16_t>& Captured() const { return captured_; }

 private:
  void Deliver(const int16_t* interleaved, size_t frames);

  Source source_;
  uint64_t frames_ = 0;
  WavWriter wav_;
  size_t captureLimit_ = 0;  // frames
  std::vector<int16_t> captured_;
  std::vector<int16_t> chunk_;
};

}  // namespace kv::backend
