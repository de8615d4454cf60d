/*
 * Tests the runtime's error scopes. Handled(handler, body) runs the body, and a RuntimeError
 * raised inside it goes to the handler, whose Resume answer decides what happens next: Retry, Next
 * or Unwind. Step marks the unit that Retry repeats and Next skips; a failure outside any Step
 * makes Retry rerun the whole body. Scopes nest, and a failure inside a handler goes to the scope
 * outside it. EventBarrier hides the scopes opened before it, and ProgramEnd passes through every
 * handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/errors.h"

namespace kv::rt {
namespace {

// log_ records which points of a body were reached and in what order, so each test can check what
// was skipped.
class ErrorScopeTest : public ::testing::Test {
 protected:
  // The scope stack and the reporter are shared state, so they are cleared on both sides and no
  // test leaves a scope or reporter for the next one.
  void SetUp() override { ResetErrorState(); }
  void TearDown() override { ResetErrorState(); }
  std::vector<std::string> log_;
};

// The handler returns Retry while ++handled < 3. That gives handled 1 → Retry, 2 → Retry, 3 →
// Next, so the Step runs three times and the body goes on to "after" once.
TEST_F(ErrorScopeTest, RetryRunsTheFailedStepAgainUntilTheHandlerStops) {
  int attempts = 0;
  int handled = 0;
  Handled(
      [&](const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 11);
        return ++handled < 3 ? Resume::Retry : Resume::Next;
      },
      [&] {
        log_.push_back("before");
        Step([&] {
          ++attempts;
          Raise(11);
        });
        log_.push_back("after");
      });
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(handled, 3);
  // Only the step repeats, not the work before it.
  EXPECT_EQ(log_, (std::vector<std::string>{"before", "after"}));
}

// busy starts at 2, so the first two runs raise 70, leaving busy at 1 and then 0. The third run
// finds busy-- > 0 false, leaves busy at -1 and counts done. The handler always answers Retry, so
// the loop ends only because the step stops failing.
TEST_F(ErrorScopeTest, RetrySucceedsOnceTheCauseIsGone) {
  int busy = 2;
  int done = 0;
  Handled([&](const RuntimeError&) { return Resume::Retry; },
          [&] {
            Step([&] {
              if (busy-- > 0) Raise(70);
              ++done;
            });
          });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(busy, -1);
}

// Next goes on after the failed Step and drops the rest of that Step. Unwind makes Handled return
// without running the rest of the body, and it does not rethrow: the line after it is reached.
TEST_F(ErrorScopeTest, NextGoesOnAfterTheStepAndUnwindLeavesTheBody) {
  Handled([&](const RuntimeError&) { return Resume::Next; },
          [&] {
            Step([&] { Raise(5); log_.push_back("not reached"); });
            log_.push_back("next");
          });
  bool returned = false;
  Handled([&](const RuntimeError& e) {
            log_.push_back("handler " + std::to_string(e.Number()));
            return Resume::Unwind;
          },
          [&] {
            Step([&] { Raise(6); });
            log_.push_back("not reached");
          });
  returned = true;
  EXPECT_TRUE(returned);
  EXPECT_EQ(log_, (std::vector<std::string>{"next", "handler 6"}));
}

// With no Step, Retry reruns the body from its start. At runs 1 the handler answers Retry; at runs
// 2 it answers Unwind, and Handled returns.
TEST_F(ErrorScopeTest, FailureOutsideAStepRetriesTheWholeBody) {
  int runs = 0;
  Handled([&](const RuntimeError&) { return runs < 2 ? Resume::Retry : Resume::Unwind; },
          [&] {
            ++runs;
            Raise(9);
          });
  EXPECT_EQ(runs, 2);
}

// The inner handler fails with 5 (ErrorText is given a number outside 1..65535). That failure is
// not fed back to the inner handler (innerCalls stays 1) but goes to the outer scope. The outer
// Next resumes after the outer Step, so "inner returned" is never logged.
TEST_F(ErrorScopeTest, FailureInAHandlerGoesToTheNextScopeOut) {
  int innerCalls = 0;
  int outerCalls = 0;
  Handled(
      [&](const RuntimeError& e) {
        ++outerCalls;
        log_.push_back("outer " + std::to_string(e.Number()));
        return Resume::Next;
      },
      [&] {
        Step([&] {
          Handled(
              [&](const RuntimeError&) -> Resume {
                ++innerCalls;
                // Asking for the text of a result code fails with 5.
                ErrorText(static_cast<int32_t>(0x887601C2u));
                return Resume::Next;
              },
              [&] { Step([] { Raise(static_cast<int32_t>(0x887601C2u)); }); });
          log_.push_back("inner returned");
        });
        log_.push_back("outer goes on");
      });
  EXPECT_EQ(innerCalls, 1);
  EXPECT_EQ(outerCalls, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"outer 5", "outer goes on"}));
}

// The handler's own failure, 13, leaves Handled as an exception. ScopeInForce is false afterwards,
// so the scope is popped on that path too.
TEST_F(ErrorScopeTest, FailureInAHandlerWithNoOuterScopeEscapes) {
  try {
    Handled([&](const RuntimeError&) -> Resume { Raise(13); },
            [&] { Step([] { Raise(6); }); });
    FAIL() << "returned";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  EXPECT_FALSE(ScopeInForce());
}

// Inside the inner handler, the Step raising 7 belongs to the outer scope. The outer Retry repeats
// only that Step, not the inner body. On the second failure the answer is Next, and the inner
// handler goes on once.
TEST_F(ErrorScopeTest, StepInsideAHandlerIsDecidedByTheOuterScope) {
  int outerRetries = 0;
  Handled([&](const RuntimeError&) { return ++outerRetries < 2 ? Resume::Retry : Resume::Next; },
          [&] {
            Handled(
                [&](const RuntimeError&) {
                  EXPECT_TRUE(ScopeInForce());  // the outer one
                  Step([] { Raise(7); });
                  log_.push_back("inner handler goes on");
                  return Resume::Next;
                },
                [&] { Step([] { Raise(6); }); });
          });
  EXPECT_EQ(outerRetries, 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"inner handler goes on"}));
}

// While the barrier lives, no scope is in force, so the Step's failure leaves as an exception
// instead of reaching the outer handler. The catch hands it to the reporter set above. Once the
// barrier is destroyed at the end of the try block, the outer scope is back in force.
TEST_F(ErrorScopeTest, EventBarrierHidesOuterScopes) {
  std::vector<int32_t> reported;
  SetUnhandledReporter([&](const RuntimeError& e) { reported.push_back(e.Number()); });
  bool outerHandled = false;
  Handled([&](const RuntimeError&) { outerHandled = true; return Resume::Next; },
          [&] {
            EXPECT_TRUE(ScopeInForce());
            // What the event dispatch does around a window's handler.
            try {
              EventBarrier barrier;
              EXPECT_FALSE(ScopeInForce());
              Step([] { Raise(380); });
              log_.push_back("not reached");
            } catch (const RuntimeError& e) {
              ReportUnhandled(e);
            }
            EXPECT_TRUE(ScopeInForce());
          });
  EXPECT_FALSE(outerHandled);
  EXPECT_EQ(reported, std::vector<int32_t>{380});
  EXPECT_TRUE(log_.empty());
}

// A barrier hides only the scopes opened before it; a Handled opened inside it still catches.
TEST_F(ErrorScopeTest, HandlingInsideABarrierStillWorks) {
  EventBarrier barrier;
  int handled = 0;
  Handled([&](const RuntimeError&) { ++handled; return Resume::Next; },
          [&] { Step([] { Raise(53); }); });
  EXPECT_EQ(handled, 1);
}

// EndProgram raises ProgramEnd, which the handler never sees, not even one that would answer
// Retry. The exception carries the exit code out, and the scope is popped.
TEST_F(ErrorScopeTest, ProgramEndPassesThroughHandledUntouched) {
  int handlerCalls = 0;
  try {
    Handled([&](const RuntimeError&) { ++handlerCalls; return Resume::Retry; },
            [&] {
              Step([] { EndProgram(3); });
              log_.push_back("not reached");
            });
    FAIL() << "returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 3);
  }
  EXPECT_EQ(handlerCalls, 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(ScopeInForce());
}

// SetUp cleared the reporter, so ReportUnhandled has nobody to tell and ends the program with exit
// code 1 instead.
TEST_F(ErrorScopeTest, WithoutAReporterAnUnhandledFailureEndsWithStatusOne) {
  try {
    ReportUnhandled(RuntimeError(6));
    FAIL() << "returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 1);
  }
}

}  // namespace
}  // namespace kv::rt
