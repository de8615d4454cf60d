// Preloaded into the saver by measure_cpu.sh: counts the frame loop's pauses
// (SDL_Delay of 10 ms or more, one a frame) into the 8-byte file named by
// KV_FRAME_COUNT_FILE, so that CPU time over a window divided by the frames
// drawn in it gives the real cost of a frame, with the program untouched.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static uint64_t* counter;
static void (*real_delay)(uint32_t);

__attribute__((constructor)) static void OpenCounter(void) {
  const char* path = getenv("KV_FRAME_COUNT_FILE");
  if (path == NULL) return;
  const int fd = open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return;
  if (ftruncate(fd, sizeof *counter) == 0) {
    void* at = mmap(NULL, sizeof *counter, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at != MAP_FAILED) counter = at;
  }
  close(fd);
}

void SDL_Delay(uint32_t ms) {
  if (real_delay == NULL) real_delay = (void (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_Delay");
  if (counter != NULL && ms >= 10) __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
  real_delay(ms);
}
