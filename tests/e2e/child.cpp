/*
 * Starts test programs with fork and execvp and keeps the pid of at most one child, which Start
 * sets. Wait and Running poll that pid with WNOHANG, and Kill sends SIGKILL and then blocks; each
 * of them sets pid_ back to -1 once the child is reaped. After that, Signal and Kill do nothing.
 * RunToEnd puts Start and Wait together, sending the child's stdout and stderr to one file, and
 * lets ~Child kill a child that outlived the timeout.
 */
#include "tests/e2e/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kv::e2e {

bool Child::Start(const std::vector<std::string>& argv, const Environment& extra, int stdoutFd,
                  int stderrFd, const std::vector<int>& keepFds) {
  // execvp needs a null-terminated array of char pointers; these point into the argv strings,
  // which stay alive until the child has execed.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_ = ::fork();
  // On failure pid_ stays negative, so Wait, Running and Kill all act as if no child exists.
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    for (const auto& [name, value] : extra) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    if (stdoutFd >= 0) ::dup2(stdoutFd, 1);
    if (stderrFd >= 0) ::dup2(stderrFd, 2);
    // Clearing FD_CLOEXEC keeps these descriptors open across exec.
    for (int fd : keepFds) ::fcntl(fd, F_SETFD, 0);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return true;
}

bool Child::Wait(int timeoutMs, int* status) {
  if (pid_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int s = 0;
    const pid_t r = ::waitpid(pid_, &s, WNOHANG);
    if (r == pid_) {
      // Forgetting the pid once it is reaped keeps Kill and the destructor from signalling a pid
      // the system may reuse.
      pid_ = -1;
      if (status) *status = s;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Polls every 20 ms, so with timeoutMs 0 there is exactly one check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Child::Running() {
  if (pid_ < 0) return false;
  int s = 0;
  if (::waitpid(pid_, &s, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void Child::Signal(int sig) {
  if (pid_ > 0) ::kill(pid_, sig);
}

void Child::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int s = 0;
  ::waitpid(pid_, &s, 0);
  pid_ = -1;
}

int RunToEnd(const std::vector<std::string>& argv, const Environment& extra, int timeoutMs,
             const std::string& outputFile) {
  int fd = -1;
  if (!outputFile.empty()) fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Child child;
  int status = 0;
  const bool started = child.Start(argv, extra, fd, fd);
  const bool ended = started && child.Wait(timeoutMs, &status);
  if (fd >= 0) ::close(fd);
  // -1 covers a failed start, a timeout and a death by signal alike.
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DescribeStatus(bool ended, int status) {
  if (!ended) return "still running";
  if (WIFEXITED(status)) return "exited " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace kv::e2e
