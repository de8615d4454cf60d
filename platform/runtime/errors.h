#pragma once
// Numbered run-time errors, error scopes and the end of the program.
//
// A procedure with error handling runs its body under Handled(handler, body).
// Each fallible piece of work inside is a Step: when it fails, the innermost
// scope in force decides. Retry runs the same step again, Next goes on after
// it, Unwind leaves the body (Handled then returns normally). While a handler
// runs its own scope is not in force, so a failure raised inside a handler
// goes to the next scope out. An EventBarrier (set by the event dispatch)
// hides every outer scope: a failure in a window event handler that has no
// handling of its own reaches ReportUnhandled.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace kv::rt {

inline constexpr int32_t kErrInvalidArgument = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrOutOfMemory = 7;
inline constexpr int32_t kErrSubscript = 9;
inline constexpr int32_t kErrDivisionByZero = 11;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrDiskFull = 61;
inline constexpr int32_t kErrPermissionDenied = 70;
inline constexpr int32_t kErrPathFileAccess = 75;
inline constexpr int32_t kErrPathNotFound = 76;
inline constexpr int32_t kErrComponentMissing = 367;
inline constexpr int32_t kErrInvalidProperty = 380;
inline constexpr int32_t kErrInvalidPicture = 481;

class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(int32_t number) noexcept;
  int32_t Number() const noexcept { return number_; }
  const char* what() const noexcept override { return what_; }

 private:
  int32_t number_;
  char what_[40];
};

[[noreturn]] void Raise(int32_t number);

// One-line text of numbers 1 to 65535; any other number raises error 5 here.
std::string ErrorText(int32_t number);

// Thrown by EndProgram; deliberately not a std::exception, so that nothing
// but the top of the program catches it.
struct ProgramEnd {
  int exitCode;
};
[[noreturn]] void EndProgram(int exitCode = 0);

enum class Resume { Retry, Next, Unwind };
using Handler = std::function<Resume(const RuntimeError&)>;

// Runs body with handler in force. A failure that escapes the body outside
// any Step counts as a failure of the body as a whole: Retry runs it again,
// Next and Unwind return.
void Handled(const Handler& handler, const std::function<void()>& body);

// True when some scope is in force for a failure raised here.
bool ScopeInForce();

namespace detail {
// Asks the innermost scope in force. Rethrows the error when none is in
// force; throws the scope's unwind signal for Resume::Unwind.
Resume Decide(const RuntimeError& error);
}  // namespace detail

template <class F>
void Step(F&& work) {
  for (;;) {
    try {
      work();
      return;
    } catch (const RuntimeError& error) {
      if (detail::Decide(error) == Resume::Next) return;
    }
  }
}

class EventBarrier {
 public:
  EventBarrier();
  ~EventBarrier();
  EventBarrier(const EventBarrier&) = delete;
  EventBarrier& operator=(const EventBarrier&) = delete;
};

// What to do with a failure that reached no handling; the program installs
// its report here. Without one, the failure ends the program with status 1.
void SetUnhandledReporter(std::function<void(const RuntimeError&)> reporter);
void ReportUnhandled(const RuntimeError& error);

// Clears all scopes and the reporter: a fresh program in the same process.
void ResetErrorState();

}  // namespace kv::rt
