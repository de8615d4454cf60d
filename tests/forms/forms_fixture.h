#pragma once
// A fresh forms runtime on a fake backend for every test, with unhandled
// run-time errors recorded instead of ending the test.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/screen_target.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "tests/forms/fake_backend.h"

namespace kv::test {

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ResetErrorState();
    rt::SetUnhandledReporter([this](const rt::RuntimeError& e) { unhandled.push_back(e.Number()); });
    forms::Init(&backend);
  }
  void TearDown() override {
    forms::Shutdown();
    rt::ResetErrorState();
  }
  // Runs DoEvents until the queue is drained (and a little beyond).
  void Pump(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) forms::DoEvents();
  }
  // Screen position of a client-area point of form, in pixels.
  int ScreenX(forms::Form& f, int x) {
    int sx = 0, sy = 0;
    dd::GetScreenTarget()->WindowImage(f.hWnd(), &sx, &sy);
    return sx + x;
  }
  int ScreenY(forms::Form& f, int y) {
    int sx = 0, sy = 0;
    dd::GetScreenTarget()->WindowImage(f.hWnd(), &sx, &sy);
    return sy + y;
  }

  FakeBackend backend;
  std::vector<int32_t> unhandled;
};

}  // namespace kv::test
