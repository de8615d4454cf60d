// Preloaded into the saver by measure_cpu.sh: counts the frame loop's pauses
// (one a frame, 10 ms or more: SDL_Delay in older builds, a ppoll on no
// descriptor in newer ones) into the 8-byte file named by KV_FRAME_COUNT_FILE,
// so that CPU time over a window divided by the frames drawn in it gives the
// real cost of a frame, with the program untouched.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static uint64_t* counter;
static void (*real_delay)(uint32_t);
static int (*real_ppoll)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);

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

static void Count(void) {
  if (counter != NULL) __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
}

void SDL_Delay(uint32_t ms) {
  if (real_delay == NULL) real_delay = (void (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_Delay");
  if (ms >= 10) Count();
  real_delay(ms);
}

// A pause that watches no descriptor, only the close signals.
int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* limit, const sigset_t* mask) {
  if (real_ppoll == NULL)
    real_ppoll = (int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*))dlsym(RTLD_NEXT, "ppoll");
  if (n == 1 && fds[0].fd < 0 && limit != NULL && (limit->tv_sec > 0 || limit->tv_nsec >= 10000000L))
    Count();
  return real_ppoll(fds, n, limit, mask);
}
