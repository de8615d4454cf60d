#include "platform/gdi/image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace kv::gdi::detail {

void MoveGivingBack(Pixel* from, size_t count, Pixel* to) {
  constexpr size_t kStep = 64 * 1024;  // pixels a step
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(from);
  // Whole pages inside the image's memory only: the allocator keeps its own
  // notes just before and after it.
  uintptr_t released = (start + page - 1) / page * page;
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(kStep, count - done);
    std::memcpy(to + done, from + done, n * sizeof(Pixel));
    done += n;
    const uintptr_t upTo = (start + done * sizeof(Pixel)) / page * page;
    if (upTo > released) {
      ::madvise(reinterpret_cast<void*>(released), upTo - released, MADV_DONTNEED);
      released = upTo;
    }
  }
}

}  // namespace kv::gdi::detail
