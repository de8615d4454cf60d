/*
 * Writes 16-bit stereo PCM into a WAV file as frames arrive. Open writes a header with zero sizes.
 * Append turns samples into little-endian bytes and writes them after it. FixSizes rewrites the
 * header in place with the current sizes, flushes, and goes back to the end. Append runs FixSizes
 * after each second of sound and when the limit is reached, and Close runs it once more before
 * closing.
 */
#include "platform/backend/headless/wav_writer.h"

#include <algorithm>

namespace kv::backend {
namespace {

// Little-endian, as RIFF needs; Put32 writes the low half first.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

constexpr size_t kHeaderBytes = 44;

void MakeHeader(uint8_t* h, int rate, uint32_t dataBytes) {
  std::copy_n("RIFF", 4, h);
  // The RIFF size counts everything after its first 8 bytes: the other 36 header bytes plus the
  // data. For example, one second at 44100 Hz gives 36 + 176400.
  Put32(h + 4, 36 + dataBytes);
  std::copy_n("WAVEfmt ", 8, h + 8);
  Put32(h + 16, 16);      // fmt chunk size
  Put16(h + 20, 1);       // PCM
  Put16(h + 22, 2);       // channels
  Put32(h + 24, static_cast<uint32_t>(rate));
  // Byte rate: 4 bytes per frame, two channels of 2 bytes each.
  Put32(h + 28, static_cast<uint32_t>(rate) * 4);
  Put16(h + 32, 4);       // block align
  Put16(h + 34, 16);      // bits per sample
  std::copy_n("data", 4, h + 36);
  Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int rate) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  uint8_t header[kHeaderBytes];
  MakeHeader(header, rate, 0);
  dataBytes_ = 0;
  bytesSinceFix_ = 0;
  fixEvery_ = static_cast<uint64_t>(rate) * kFrameBytes;  // one second of sound
  full_ = false;
  if (std::fwrite(header, 1, kHeaderBytes, file_) != kHeaderBytes) {
    Close();
    return false;
  }
  rate_ = rate;
  return true;
}

void WavWriter::Append(const int16_t* interleaved, size_t frames) {
  if (!file_ || full_) return;
  uint64_t bytes = static_cast<uint64_t>(frames) * kFrameBytes;
  // Clamped so that 36 + dataBytes still fits in 32 bits; kMaxDataBytes is a whole number of
  // frames.
  if (dataBytes_ + bytes > kMaxDataBytes) {
    bytes = kMaxDataBytes - dataBytes_;
    full_ = true;
    std::fputs("headless: audio output reached the 4 GB limit of the format; the rest is not written\n",
               stderr);
  }
  uint8_t buffer[4096];
  for (uint64_t done = 0; done < bytes;) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(sizeof buffer, bytes - done));
    for (size_t i = 0; i < chunk / 2; ++i) {
      // Each sample takes 2 bytes, so done / 2 is the index of the next sample to convert.
      Put16(buffer + 2 * i, static_cast<uint16_t>(interleaved[done / 2 + i]));
    }
    std::fwrite(buffer, 1, chunk, file_);
    done += chunk;
  }
  dataBytes_ += bytes;
  bytesSinceFix_ += bytes;
  if (bytesSinceFix_ >= fixEvery_ || full_) FixSizes();
}

void WavWriter::FixSizes() {
  if (!file_) return;
  uint8_t header[kHeaderBytes];
  MakeHeader(header, rate_, static_cast<uint32_t>(dataBytes_));
  // The end is saved so that writing goes on after the data, not over the header.
  const long end = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header, 1, kHeaderBytes, file_);
  std::fseek(file_, end, SEEK_SET);
  std::fflush(file_);
  bytesSinceFix_ = 0;
}

void WavWriter::Close() {
  if (!file_) return;
  FixSizes();
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kv::backend
