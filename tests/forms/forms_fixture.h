#pragma once
// A fresh forms runtime on a fake backend for every test, with unhandled
// run-time errors recorded instead of ending the test.

#include <gtest/gtest.h>

#include <vector>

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
  // Screen position of a point in a form's client area (pixels).
  int ClientX(forms::Form& f, int x) { return static_cast<int>(f.Left() / 15) + 3 + x; }
  int ClientY(forms::Form& f, int y) {
    int caption = f.BorderStyle() != 0 && (!f.Caption().empty() || f.ControlBox()) ? 18 : 0;
    int border = f.BorderStyle() == 0 ? 0 : (f.BorderStyle() == 2 ? 4 : 3);
    return static_cast<int>(f.Top() / 15) + border + caption + y;
  }

  FakeBackend backend;
  std::vector<int32_t> unhandled;
};

}  // namespace kv::test
