// Any bytes either load as a picture or raise a numbered run-time error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const kv::gdi::Picture pic = kv::gdi::LoadPictureMemory(data, size);
    // A picture that loaded must be whole: touch every pixel.
    if (pic->pixels.size() != static_cast<size_t>(pic->width) * pic->height) std::abort();
    uint32_t sum = 0;
    for (auto p : pic->pixels) sum += p >> 24;
    if (sum != 0) std::abort();  // the unused byte is always clear
  } catch (const kv::rt::RuntimeError&) {
  }
  return 0;
}
