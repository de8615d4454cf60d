#pragma once
// A 16-bit stereo WAV file written as it grows. The sizes in the header are
// fixed up now and then, so a run that is killed still leaves a readable file.

#include <cstdint>
#include <cstdio>
#include <string>

namespace kv::backend {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (truncates) the file and writes an empty header.
  bool Open(const std::string& path, int rate);
  bool IsOpen() const { return file_ != nullptr; }
  // Appends interleaved stereo frames; stops quietly at the format's 4 GB limit.
  void Append(const int16_t* interleaved, size_t frames);
  // Writes the current sizes into the header and flushes.
  void FixSizes();
  void Close();
  uint64_t FramesWritten() const { return dataBytes_ / kFrameBytes; }

 private:
  static constexpr uint32_t kFrameBytes = 4;
  static constexpr uint64_t kMaxDataBytes = (0xFFFFFFFFull - 36) / kFrameBytes * kFrameBytes;

  std::FILE* file_ = nullptr;
  int rate_ = 0;
  uint64_t dataBytes_ = 0;
  uint64_t bytesSinceFix_ = 0;
  uint64_t fixEvery_ = 0;
  bool full_ = false;
};

}  // namespace kv::backend
