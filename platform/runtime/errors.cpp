#include "platform/runtime/errors.h"

#include <cstdio>
#include <vector>

namespace kv::rt {
namespace {

struct Scope {
  const Handler* handler;  // null for a barrier
  bool inForce;
};

struct UnwindSignal {
  const Scope* scope;
};

// A failure raised by a scope's handler while it decided on a step. It must
// pass by that scope's own Handled, which would otherwise take it for a
// fresh failure of its body, and go on to the scopes further out.
struct PassOnSignal {
  const Scope* scope;
  RuntimeError error;
};

std::vector<Scope*>& Stack() {
  static std::vector<Scope*> stack;
  return stack;
}

std::function<void(const RuntimeError&)>& Reporter() {
  static std::function<void(const RuntimeError&)> reporter;
  return reporter;
}

class Push {
 public:
  explicit Push(Scope* scope) : scope_(scope) { Stack().push_back(scope); }
  ~Push() {
    auto& stack = Stack();
    if (!stack.empty() && stack.back() == scope_) stack.pop_back();
  }
  Push(const Push&) = delete;
  Push& operator=(const Push&) = delete;

 private:
  Scope* scope_;
};

Scope* InnermostInForce() {
  auto& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if ((*it)->handler == nullptr) return nullptr;  // barrier
    if ((*it)->inForce) return *it;
  }
  return nullptr;
}

// Runs a scope's handler with the scope out of force for the duration.
Resume RunHandler(Scope* scope, const RuntimeError& error) {
  struct Restore {
    Scope* s;
    ~Restore() { s->inForce = true; }
  } restore{scope};
  scope->inForce = false;
  return (*scope->handler)(error);
}

struct TextEntry {
  int32_t number;
  const char* text;
};

// Our wording for the numbers the program meets; anything else in range
// gets the generic text.
constexpr TextEntry kErrorTexts[] = {
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {28, "Stack space exhausted"},
    {52, "Bad file name"},
    {53, "File not found"},
    {57, "Input/output error on device"},
    {58, "File exists already"},
    {61, "Disk full"},
    {62, "Read past end of file"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object reference not set"},
    {364, "Window was unloaded"},
    {367, "A required component is missing"},
    {380, "Invalid property value"},
    {400, "Window already shown; cannot show it modally"},
    {481, "Invalid picture"},
};

constexpr const char* kGenericText = "Application-defined or object-defined error";

}  // namespace

RuntimeError::RuntimeError(int32_t number) noexcept : number_(number) {
  std::snprintf(what_, sizeof what_, "run-time error %ld", static_cast<long>(number));
}

void Raise(int32_t number) { throw RuntimeError(number); }

std::string ErrorText(int32_t number) {
  if (number < 1 || number > 65535) Raise(kErrInvalidArgument);
  for (const TextEntry& entry : kErrorTexts) {
    if (entry.number == number) return entry.text;
  }
  return kGenericText;
}

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

bool ScopeInForce() { return InnermostInForce() != nullptr; }

namespace detail {
Resume Decide(const RuntimeError& error) {
  Scope* scope = InnermostInForce();
  if (scope == nullptr) throw error;
  Resume decision;
  try {
    decision = RunHandler(scope, error);
  } catch (const RuntimeError& raised) {
    throw PassOnSignal{scope, raised};
  }
  if (decision == Resume::Unwind) throw UnwindSignal{scope};
  return decision;
}
}  // namespace detail

void Handled(const Handler& handler, const std::function<void()>& body) {
  Scope scope{&handler, true};
  Push push(&scope);
  for (;;) {
    try {
      body();
      return;
    } catch (const UnwindSignal& signal) {
      if (signal.scope != &scope) throw;
      return;
    } catch (const PassOnSignal& signal) {
      if (signal.scope != &scope) throw;
      throw signal.error;
    } catch (const RuntimeError& error) {
      if (RunHandler(&scope, error) != Resume::Retry) return;
    }
  }
}

// Barriers hold no state, so one shared entry serves every level.
static Scope gBarrier{nullptr, false};

EventBarrier::EventBarrier() { Stack().push_back(&gBarrier); }

EventBarrier::~EventBarrier() {
  auto& stack = Stack();
  if (!stack.empty() && stack.back() == &gBarrier) stack.pop_back();
}

void SetUnhandledReporter(std::function<void(const RuntimeError&)> reporter) {
  Reporter() = std::move(reporter);
}

void ReportUnhandled(const RuntimeError& error) {
  if (Reporter()) {
    Reporter()(error);
    return;
  }
  std::fprintf(stderr, "unhandled %s\n", error.what());
  EndProgram(1);
}

void ResetErrorState() {
  Stack().clear();
  Reporter() = nullptr;
}

}  // namespace kv::rt
