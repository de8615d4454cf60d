// Starting another program: the classic command-line splitting and a spawn
// without any shell in between.

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/forms/os.h"
#include "platform/runtime/errors.h"

extern char** environ;

namespace kv::os {
namespace {

ProgramMapper& Mapper() {
  static ProgramMapper mapper;
  return mapper;
}

// Started programs are reaped on later starts so that none stays a zombie.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinished() {
  auto& kids = Children();
  kids.erase(std::remove_if(kids.begin(), kids.end(),
                            [](pid_t pid) {
                              int status = 0;
                              return waitpid(pid, &status, WNOHANG) != 0;
                            }),
             kids.end());
}

}  // namespace

void SetProgramMapper(ProgramMapper mapper) { Mapper() = std::move(mapper); }

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false, quoted = false;
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
      ++i;
      continue;
    }
    inArg = true;
    if (c == '\\') {
      size_t slashes = 0;
      while (i < n && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < n && line[i] == '"') {
        current.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(slashes, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && i + 1 < n && line[i + 1] == '"') {
        current += '"';  // "" inside quotes is one quote mark
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  if (inArg) args.push_back(current);
  return args;
}

double Shell(const std::string& commandLine, int /*windowStyle*/) {
  ReapFinished();
  std::vector<std::string> args = SplitCommandLine(commandLine);
  if (args.empty()) rt::Raise(rt::kErrFileNotFound);
  if (Mapper()) args[0] = Mapper()(args[0]);
  if (args[0].empty()) rt::Raise(rt::kErrFileNotFound);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The program holds the close signals back outside its waits (the SDL
  // backend); a program it starts takes them as usual.
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  sigdelset(&mask, SIGTERM);
  sigdelset(&mask, SIGINT);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigmask(&attr, &mask);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (failed != 0) rt::Raise(rt::kErrFileNotFound);
  Children().push_back(pid);
  return static_cast<double>(pid);
}

}  // namespace kv::os
