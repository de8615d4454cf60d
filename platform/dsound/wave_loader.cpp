#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <cmath>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/resampler.h"
#include "platform/runtime/errors.h"

namespace kv::ds {
namespace {

// Converted sound larger than this (about six minutes) is refused.
constexpr int64_t kMaxConvertedBytes = int64_t{64} << 20;

std::string HostPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string ReadFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) rt::Raise(rt::kErrFileNotFound);
  if (!fs::is_regular_file(status)) rt::Raise(rt::kErrPathFileAccess);
  const auto size = fs::file_size(path, ec);
  if (ec) rt::Raise(rt::kErrPathFileAccess);
  if (size > static_cast<uintmax_t>(kMaxWaveFileBytes)) rt::Raise(DSERR_OUTOFMEMORY);
  std::ifstream in(path, std::ios::binary);
  if (!in) rt::Raise(rt::kErrPathFileAccess);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The loader allocates what a chunk header claims before it finds the file
// shorter; a claim past the end is a truncated file, refused up front.
void RefuseClaimsPastTheEnd(const std::string& bytes) {
  if (bytes.size() < 12) rt::Raise(DSERR_BADFORMAT);
  if (bytes.compare(0, 4, "RIFF") != 0) return;  // the loader rejects it itself
  const uint64_t end = static_cast<uint64_t>(Le32(bytes, 4)) + 8;
  if (end > bytes.size()) rt::Raise(DSERR_BADFORMAT);
  uint64_t pos = 12;
  while (pos + 8 <= end) {
    const uint64_t length = Le32(bytes, static_cast<size_t>(pos) + 4);
    if (length > end - pos - 8) rt::Raise(DSERR_BADFORMAT);
    pos += 8 + length + (length & 1);
  }
}

// A truncated or inconsistent file must fail instead of playing a part.
void StrictLoading() {
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
  SDL_SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "force");
  SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
}

struct WavFree {
  void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

// Converts whole input frames to `format` with `channels` at the file's own
// rate: SDL changes the sample format and the channel layout, not the rate.
std::vector<Uint8> ConvertLayout(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len,
                                 SDL_AudioFormat format, int channels) {
  if (data == nullptr || len == 0) rt::Raise(DSERR_INVALIDPARAM);  // no sound to hold
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format, channels, spec.freq) < 0)
    rt::Raise(DSERR_BADFORMAT);
  const int64_t capacity = static_cast<int64_t>(len) * std::max(1, cvt.len_mult);
  if (capacity > kMaxConvertedBytes * 4) rt::Raise(DSERR_OUTOFMEMORY);
  // Room for SDL's working copies, left uninitialised: it writes before it reads.
  std::unique_ptr<Uint8[]> buf(new (std::nothrow) Uint8[static_cast<size_t>(capacity) + 16]);
  if (!buf) rt::Raise(DSERR_OUTOFMEMORY);
  std::memcpy(buf.get(), data, len);
  cvt.buf = buf.get();
  cvt.len = static_cast<int>(len);
  if (SDL_ConvertAudio(&cvt) < 0) rt::Raise(DSERR_BADFORMAT);
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  const auto bytes = static_cast<size_t>(cvt.len_cvt / frameBytes * frameBytes);
  if (bytes == 0) rt::Raise(DSERR_INVALIDPARAM);  // no sound to hold
  return std::vector<Uint8>(buf.get(), buf.get() + bytes);
}

int16_t ToSample(float v) { return static_cast<int16_t>(std::clamp(std::lrint(v), -32768L, 32767L)); }

// A file at another rate, resampled: the single play, and, where they
// differ, its ends as a looping play reads them across the loop point.
std::shared_ptr<const SoundData> Resampled(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len) {
  const int channels = spec.channels == 1 ? 1 : 2;
  const std::vector<Uint8> layout = ConvertLayout(spec, data, len, AUDIO_F32SYS, channels);
  const int64_t inFrames = static_cast<int64_t>(layout.size() / sizeof(float)) / channels;
  const Resampler resampler(spec.freq, kMixRate);
  const int64_t frames = resampler.OutputFrames(inFrames);
  if (frames <= 0) rt::Raise(DSERR_INVALIDPARAM);  // no sound to hold
  if (frames * kBytesPerFrame > kMaxConvertedBytes) rt::Raise(DSERR_OUTOFMEMORY);
  const int64_t edge = std::min(resampler.EdgeFrames(), frames / 2);
  auto sound = std::make_shared<SoundData>();
  sound->samples.resize(static_cast<size_t>(frames) * 2);
  std::vector<int16_t> head(static_cast<size_t>(edge) * 2), tail(head.size());
  std::vector<float> in(static_cast<size_t>(inFrames)), out(static_cast<size_t>(frames));
  for (int c = 0; c < 2; ++c) {
    if (c < channels) {
      const auto* f = reinterpret_cast<const float*>(layout.data());
      for (int64_t i = 0; i < inFrames; ++i) in[i] = f[i * channels + c] * 32768.0f;
      resampler.Run(in.data(), inFrames, false, 0, frames, out.data());
      for (int64_t k = 0; k < frames; ++k) sound->samples[2 * k + c] = ToSample(out[k]);
      resampler.Run(in.data(), inFrames, true, 0, edge, out.data());
      for (int64_t k = 0; k < edge; ++k) head[2 * k + c] = ToSample(out[k]);
      resampler.Run(in.data(), inFrames, true, frames - edge, frames, out.data());
      for (int64_t k = 0; k < edge; ++k) tail[2 * k + c] = ToSample(out[k]);
    } else {  // mono: the right channel is the left one
      for (int64_t k = 0; k < frames; ++k) sound->samples[2 * k + 1] = sound->samples[2 * k];
      for (int64_t k = 0; k < edge; ++k) head[2 * k + 1] = head[2 * k], tail[2 * k + 1] = tail[2 * k];
    }
  }
  // Only the frames that differ are kept.
  const int16_t* once = sound->samples.data();
  const int16_t* onceTail = once + (frames - edge) * 2;
  int64_t headFrames = 0, tailFrames = 0;
  for (int64_t k = 0; k < edge * 2; ++k) {
    if (head[k] != once[k]) headFrames = k / 2 + 1;
    if (tail[k] != onceTail[k] && tailFrames == 0) tailFrames = edge - k / 2;
  }
  sound->loopHead.assign(head.begin(), head.begin() + headFrames * 2);
  sound->loopTail.assign(tail.end() - tailFrames * 2, tail.end());
  return sound;
}

std::shared_ptr<const SoundData> Convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len) {
  if (spec.freq != kMixRate) return Resampled(spec, data, len);
  const std::vector<Uint8> stereo = ConvertLayout(spec, data, len, AUDIO_S16SYS, 2);
  auto sound = std::make_shared<SoundData>();
  sound->samples.resize(stereo.size() / 2);
  std::memcpy(sound->samples.data(), stereo.data(), stereo.size());
  return sound;
}

}  // namespace

std::shared_ptr<const SoundData> LoadWave(const std::string& path) {
  const std::string bytes = ReadFile(HostPath(path));
  RefuseClaimsPastTheEnd(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) rt::Raise(DSERR_OUTOFMEMORY);
  StrictLoading();
  SDL_AudioSpec spec;
  Uint8* raw = nullptr;
  Uint32 len = 0;
  if (SDL_LoadWAV_RW(rw, 1, &spec, &raw, &len) == nullptr) rt::Raise(DSERR_BADFORMAT);
  const std::unique_ptr<Uint8, WavFree> data(raw);
  if (static_cast<int64_t>(len) > kMaxConvertedBytes) rt::Raise(DSERR_OUTOFMEMORY);
  return Convert(spec, data.get(), len);
}

}  // namespace kv::ds
