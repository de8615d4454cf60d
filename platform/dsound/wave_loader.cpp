#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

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

void CheckFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) rt::Raise(rt::kErrFileNotFound);
  if (!fs::is_regular_file(status)) rt::Raise(rt::kErrPathFileAccess);
  const auto size = fs::file_size(path, ec);
  if (ec) rt::Raise(rt::kErrPathFileAccess);
  if (size > static_cast<uintmax_t>(kMaxWaveFileBytes)) rt::Raise(DSERR_OUTOFMEMORY);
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

std::shared_ptr<const SoundData> Convert(const SDL_AudioSpec& spec, const Uint8* data, Uint32 len) {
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
  auto sound = std::make_shared<SoundData>();
  sound->samples.resize(frames * 2);
  std::memcpy(sound->samples.data(), buf.get(), frames * kBytesPerFrame);
  return sound;
}

}  // namespace

std::shared_ptr<const SoundData> LoadWave(const std::string& path) {
  const std::string host = HostPath(path);
  CheckFile(host);
  SDL_RWops* rw = SDL_RWFromFile(host.c_str(), "rb");
  if (rw == nullptr) rt::Raise(rt::kErrPathFileAccess);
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
