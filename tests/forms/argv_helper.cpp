// Started by the Shell tests: writes its arguments, one a line, to the file
// named by its first argument; given only "--blocked" after it, the signals
// it started with blocked instead, as a hexadecimal mask (bit n-1: signal n).
#include <signal.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 3;
  if (argc == 3 && std::strcmp(argv[2], "--blocked") == 0) {
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    unsigned long long bits = 0;
    for (int sig = 1; sig < 64; ++sig)
      if (sigismember(&mask, sig) == 1) bits |= 1ull << (sig - 1);
    std::fprintf(out, "%llx\n", bits);
  } else {
    for (int i = 2; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  }
  std::fclose(out);
  return 0;
}
