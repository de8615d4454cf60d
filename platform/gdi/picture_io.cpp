#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/gdi/bmp_header.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/unique_fd.h"

namespace kv::gdi {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Appends one row, dropping the top byte. The image is built row by row on
// reserved memory: every pixel is written once, with no fill before it.
void AppendRow(Image& img, const Pixel* row) {
  const size_t at = img.pixels.size();
  img.pixels.insert(img.pixels.end(), row, row + img.width);
  Pixel* out = img.pixels.data() + at;
  for (int x = 0; x < img.width; ++x) out[x] &= 0x00FFFFFFu;
}

Picture FromSurface(SDL_Surface* loaded) {
  SurfacePtr owned(loaded);
  auto img = std::make_shared<Image>();
  img->width = owned->w;
  img->height = owned->h;
  img->pixels.reserve(static_cast<size_t>(owned->w) * owned->h);
  const auto* base = static_cast<const uint8_t*>(owned->pixels);
  if (owned->format->palette == nullptr && !SDL_MUSTLOCK(owned.get())) {
    // Converted a row at a time through one row of scratch, without a
    // second picture-sized surface.
    std::vector<Pixel> row(static_cast<size_t>(owned->w));
    for (int y = 0; y < owned->h; ++y) {
      if (SDL_ConvertPixels(owned->w, 1, owned->format->format, base + static_cast<size_t>(y) * owned->pitch,
                            owned->pitch, SDL_PIXELFORMAT_RGB888, row.data(), owned->w * 4) != 0)
        rt::Raise(rt::kErrInvalidPicture);
      AppendRow(*img, row.data());
    }
    return img;
  }
  SurfacePtr xrgb(SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGB888, 0));
  if (!xrgb) rt::Raise(rt::kErrInvalidPicture);
  const auto* converted = static_cast<const uint8_t*>(xrgb->pixels);
  for (int y = 0; y < xrgb->h; ++y)
    AppendRow(*img, reinterpret_cast<const Pixel*>(converted + static_cast<size_t>(y) * xrgb->pitch));
  return img;
}

}  // namespace

Picture LoadPictureMemory(const void* data, size_t size) {
  // Checked before SDL sees the bytes: its loader allocates the whole surface
  // from the header's dimensions before it finds out the data is short.
  if (data == nullptr || !PlausibleBmp(static_cast<const uint8_t*>(data), size)) {
    rt::Raise(rt::kErrInvalidPicture);
  }
  if (size > static_cast<size_t>(INT32_MAX)) rt::Raise(rt::kErrInvalidPicture);
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) rt::Raise(rt::kErrOutOfMemory);
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (!loaded) rt::Raise(rt::kErrInvalidPicture);
  return FromSurface(loaded);
}

namespace {

// No valid picture is larger: the most pixels the loader accepts at four
// bytes each, with room for the headers, a palette and a gap before the
// pixel rows.
constexpr uint64_t kMaxPictureFileBytes = 4 * static_cast<uint64_t>(kMaxPicturePixels) + (64 << 10);

// Only a regular file of a picture's size is read: opening a FIFO must not
// wait for a writer, and a device such as /dev/zero never ends.
std::vector<uint8_t> ReadPictureBytes(const std::string& path) {
  rt::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) rt::Raise(rt::kErrFileNotFound);
    rt::Raise(rt::kErrInvalidPicture);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) rt::Raise(rt::kErrInvalidPicture);
  if (static_cast<uint64_t>(info.st_size) > kMaxPictureFileBytes) rt::Raise(rt::kErrInvalidPicture);
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  for (;;) {
    // The file may have grown since fstat; read on, within the cap.
    if (done == bytes.size()) {
      if (bytes.size() >= kMaxPictureFileBytes) {
        uint8_t probe = 0;
        ssize_t more = ::read(fd.get(), &probe, 1);
        if (more == 0) break;
        if (more < 0 && errno == EINTR) continue;
        rt::Raise(rt::kErrInvalidPicture);
      }
      bytes.resize(std::min<uint64_t>(kMaxPictureFileBytes, bytes.size() + (64 << 10)));
    }
    ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) rt::Raise(rt::kErrInvalidPicture);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

Picture LoadPictureFile(const std::string& programPath) {
  // The program builds its paths with backslashes.
  std::string path = programPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::vector<uint8_t> bytes = ReadPictureBytes(path);
  return LoadPictureMemory(bytes.data(), bytes.size());
}

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

}  // namespace

bool SaveBmp24(const Image& img, const std::string& path) {
  if (img.width < 0 || img.height < 0) return false;
  const uint32_t stride = (static_cast<uint32_t>(img.width) * 3u + 3u) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(img.height);
  std::vector<uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + dataSize);
  Put32(out, 0);
  Put32(out, 54);          // pixel data offset
  Put32(out, 40);          // info header size
  Put32(out, static_cast<uint32_t>(img.width));
  Put32(out, static_cast<uint32_t>(img.height));  // positive: rows stored bottom-up
  Put16(out, 1);           // planes
  Put16(out, 24);          // bits per pixel
  Put32(out, 0);           // uncompressed
  Put32(out, dataSize);
  Put32(out, 3780);        // 96 dpi in pixels per metre
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = img.height - 1; y >= 0; --y) {
    const Pixel* row = img.Row(y);
    for (int x = 0; x < img.width; ++x) {
      out.push_back(static_cast<uint8_t>(row[x]));
      out.push_back(static_cast<uint8_t>(row[x] >> 8));
      out.push_back(static_cast<uint8_t>(row[x] >> 16));
    }
    out.resize(out.size() + (stride - static_cast<uint32_t>(img.width) * 3u), 0);
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace kv::gdi
