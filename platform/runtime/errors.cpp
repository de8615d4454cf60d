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

}  // namespace

RuntimeError::RuntimeError(int32_t number) noexcept : number_(number) {
  std::snprintf(what_, sizeof what_, "run-time error %ld", static_cast<long>(number));
}

void Raise(int32_t number) { throw RuntimeError(number); }

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

bool ScopeInForce() { return InnermostInForce() != nullptr; }

namespace detail {
Resume Decide(const RuntimeError& error) {
  Scope* scope = InnermostInForce();
  if (scope == nullptr) throw error;
  Resume decision = RunHandler(scope, error);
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
