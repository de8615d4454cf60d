/*
 * Writes each input to a scratch file and loads it as a wave sound. A load must give whole,
 * non-empty stereo frames, and a failure passes only with a negative error number,
 * kErrFileNotFound or kErrPathFileAccess.
 */
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dsound/dsound.h"
#include "platform/runtime/errors.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* shm = "/dev/shm";
    const std::filesystem::path dir =
        std::filesystem::is_directory(shm) ? std::filesystem::path(shm) : std::filesystem::temp_directory_path();
    // The process id in the name keeps parallel fuzzing processes from sharing one file.
    return (dir / ("fuzz_waveload_" + std::to_string(getpid()) + ".wav")).string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchPath();
  {
    // The inner block closes the stream, flushing the bytes, before LoadWave opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto sound = kv::ds::LoadWave(path);
    // A loaded sound is whole stereo frames and never empty.
    if (sound->Frames() <= 0 || sound->samples.size() % 2 != 0) std::abort();
  } catch (const kv::rt::RuntimeError& e) {
    if (e.Number() >= 0 && e.Number() != kv::rt::kErrFileNotFound &&
        e.Number() != kv::rt::kErrPathFileAccess)
      std::abort();
  }
  return 0;
}
