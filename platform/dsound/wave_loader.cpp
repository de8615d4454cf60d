#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/dsound/dsound.h"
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
struct SdlFree {
  void operator()(Uint8* p) const { SDL_free(p); }
};

// Converts whole input frames to kMixRate stereo 16-bit, interleaved.
std::vector<int16_t> ConvertFrames(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len) {
  if (data == nullptr || len == 0) rt::Raise(DSERR_INVALIDPARAM);  // no sound to hold
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kMixRate) <
      0)
    rt::Raise(DSERR_BADFORMAT);
  const int64_t capacity = static_cast<int64_t>(len) * std::max(1, cvt.len_mult);
  if (capacity > kMaxConvertedBytes * 4) rt::Raise(DSERR_OUTOFMEMORY);
  std::unique_ptr<Uint8, SdlFree> buf(static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(capacity) + 16)));
  if (!buf) rt::Raise(DSERR_OUTOFMEMORY);
  std::memcpy(buf.get(), data, len);
  cvt.buf = buf.get();
  cvt.len = static_cast<int>(len);
  if (SDL_ConvertAudio(&cvt) < 0) rt::Raise(DSERR_BADFORMAT);
  const int64_t bytes = cvt.len_cvt;
  if (bytes > kMaxConvertedBytes) rt::Raise(DSERR_OUTOFMEMORY);
  const size_t frames = static_cast<size_t>(bytes / kBytesPerFrame);
  if (frames == 0) rt::Raise(DSERR_INVALIDPARAM);  // no sound to hold
  std::vector<int16_t> samples(frames * 2);
  std::memcpy(samples.data(), buf.get(), frames * kBytesPerFrame);
  return samples;
}

// Input frames of padding on each side of a looped conversion: at least the
// resampler's reach, and a whole number of output frames long, so the cut
// falls on the same output frames as the single play's conversion.
int64_t LoopPadding(int rate) {
  const int64_t step = rate / std::gcd(rate, kMixRate);
  constexpr int64_t kReach = 256;
  return (kReach + step - 1) / step * step;
}

// The sound converted as it plays looping: the resampler reads across the
// loop point (the frame after the last is the first) instead of into
// silence. Only the frames near both ends differ from `once`; those are kept.
void AddLoopEnds(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len, SoundData& sound) {
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  const int64_t inFrames = frameBytes > 0 ? len / frameBytes : 0;
  if (inFrames == 0 || spec.freq <= 0 || spec.freq == kMixRate) return;
  const int64_t pad = LoopPadding(spec.freq);
  const int64_t padOut = pad * kMixRate / spec.freq;
  const int64_t loopedBytes =
      static_cast<int64_t>(sound.samples.size()) * 2 + (2 * padOut + 16) * kBytesPerFrame;
  if ((inFrames + 2 * pad) * frameBytes > kMaxConvertedBytes || loopedBytes > kMaxConvertedBytes)
    return;
  std::vector<Uint8> tiled(static_cast<size_t>((inFrames + 2 * pad) * frameBytes));
  for (int64_t f = 0; f < inFrames + 2 * pad; ++f) {
    const int64_t from = ((f - pad) % inFrames + inFrames) % inFrames;
    std::memcpy(tiled.data() + f * frameBytes, data + from * frameBytes, frameBytes);
  }
  const std::vector<int16_t> looped =
      ConvertFrames(spec, tiled.data(), static_cast<Uint32>(tiled.size()));
  const int frames = sound.Frames();
  if (static_cast<int64_t>(looped.size() / 2) < padOut + frames) return;
  const int16_t* loop = looped.data() + padOut * 2;
  const int16_t* once = sound.samples.data();
  auto differs = [&](int f) { return loop[2 * f] != once[2 * f] || loop[2 * f + 1] != once[2 * f + 1]; };
  int head = 0, tail = 0;
  for (int f = 0; f < frames / 2; ++f)
    if (differs(f)) head = f + 1;
  for (int f = frames / 2; f < frames; ++f)
    if (differs(f)) {
      tail = frames - f;
      break;
    }
  sound.loopHead.assign(loop, loop + head * 2);
  sound.loopTail.assign(loop + (frames - tail) * 2, loop + frames * 2);
}

std::shared_ptr<const SoundData> Convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len) {
  auto sound = std::make_shared<SoundData>();
  sound->samples = ConvertFrames(spec, data, len);
  AddLoopEnds(spec, data, len, *sound);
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
