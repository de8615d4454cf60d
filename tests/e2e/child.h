#pragma once
// A child process of a test: started with extra environment variables,
// waited for with a time limit, and never left behind (the destructor
// kills what still runs and reaps it).

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace kv::e2e {

// Variables for a child; an empty value removes the variable.
using Environment = std::map<std::string, std::string>;

class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Kill(); }

  // stdoutFd/stderrFd: descriptors for the child's output (-1: the test's own).
  bool Start(const std::vector<std::string>& argv, const Environment& extra = {},
             int stdoutFd = -1, int stderrFd = -1, const std::vector<int>& keepFds = {});
  // True when it ended within timeoutMs; *status is the wait status.
  bool Wait(int timeoutMs, int* status);
  bool Running();
  void Signal(int sig);
  void Kill();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs a program to its end (at most timeoutMs); its exit code, or -1.
int RunToEnd(const std::vector<std::string>& argv, const Environment& extra, int timeoutMs,
             const std::string& outputFile = "");

// "exited 0", "killed by signal 15", "still running".
std::string DescribeStatus(bool ended, int status);

}  // namespace kv::e2e
