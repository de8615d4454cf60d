/*
 * Implements the fake backend. The virtual clock moves only when the runtime sleeps or waits for
 * input. Input sits in a queue that is kept sorted by due time, and the runtime takes it through
 * PollInput once the clock reaches it. Window lists, damaged areas and message boxes are recorded
 * for tests to inspect. Passing timeLimit throws ProgramEnd, so a modal loop that never ends still
 * stops the test.
 */
#include "tests/forms/fake_backend.h"

#include <algorithm>

#include "platform/runtime/errors.h"

namespace kv::test {

void FakeBackend::CheckLimit() {
  if (now > timeLimit) throw rt::ProgramEnd{3};
}

void FakeBackend::Sleep(uint32_t ms) {
  ++sleeps;
  now += ms;
  CheckLimit();
}

// Moves the clock to the earlier of the timeout and the next event's due time, never backwards:
// with now 1000, maxMs 500 and an event due at 1200, the clock ends at 1200.
void FakeBackend::WaitForInput(uint32_t maxMs) {
  uint32_t until = now + maxMs;
  if (!queue.empty() && queue.front().at < until) until = std::max(now, queue.front().at);
  now = until;
  CheckLimit();
}

bool FakeBackend::PollInput(Event* event) {
  // Events that are not yet due stay queued, so input arrives in clock order and never early.
  if (queue.empty() || queue.front().at > now) return false;
  *event = queue.front().event;
  queue.pop_front();
  return true;
}

void FakeBackend::SetWindows(const std::vector<backend::WindowView>& topFirst, int32_t f) {
  windows = topFirst;
  focus = f;
  ++setWindowsCalls;
}

void FakeBackend::WindowChanged(int32_t hwnd, int x, int y, int w, int h) {
  damage.push_back({hwnd, x, y, w, h});
}

void FakeBackend::MessageBoxOpened(int32_t hwnd, int style, const std::string& title,
                                   const std::string& text) {
  boxes.push_back({hwnd, style, title, text});
  // The Enter is queued at the current time, so the box's own loop reads it on its next poll;
  // tests are not left waiting on an answer.
  if (answerBoxes) Key(13);
}

void FakeBackend::Push(const Event& e, int64_t at) {
  // A negative time means now. upper_bound places a new event after every queued event due at the
  // same time, so events pushed together keep their order; for example, Key's down comes before
  // its up.
  uint32_t t = at < 0 ? now : static_cast<uint32_t>(at);
  auto pos = std::upper_bound(queue.begin(), queue.end(), t,
                              [](uint32_t v, const Timed& x) { return v < x.at; });
  queue.insert(pos, Timed{t, e});
}

void FakeBackend::KeyDown(int vk, int64_t at) {
  Event e;
  e.kind = Kind::KeyDown;
  e.vk = vk;
  Push(e, at);
}

void FakeBackend::KeyUp(int vk, int64_t at) {
  Event e;
  e.kind = Kind::KeyUp;
  e.vk = vk;
  Push(e, at);
}

void FakeBackend::Key(int vk, int64_t at) {
  KeyDown(vk, at);
  KeyUp(vk, at);
}

void FakeBackend::Type(const std::string& text, int64_t at) {
  Event e;
  e.kind = Kind::Text;
  e.text = text;
  Push(e, at);
}

void FakeBackend::MouseMove(int x, int y, int buttons, int64_t at) {
  Event e;
  e.kind = Kind::MouseMove;
  e.x = x;
  e.y = y;
  e.buttons = buttons;
  Push(e, at);
}

void FakeBackend::MouseDown(int x, int y, int button, int64_t at) {
  Event e;
  e.kind = Kind::MouseDown;
  e.x = x;
  e.y = y;
  e.button = button;
  e.buttons = button;
  Push(e, at);
}

void FakeBackend::MouseUp(int x, int y, int button, int buttonsLeft, int64_t at) {
  Event e;
  e.kind = Kind::MouseUp;
  e.x = x;
  e.y = y;
  e.button = button;
  e.buttons = buttonsLeft;
  Push(e, at);
}

void FakeBackend::Click(int x, int y, int64_t at) {
  MouseDown(x, y, 1, at);
  MouseUp(x, y, 1, 0, at);
}

void FakeBackend::Close(int32_t hwnd, int64_t at) {
  Event e;
  e.kind = Kind::Close;
  e.window = hwnd;
  Push(e, at);
}

const backend::WindowView* FakeBackend::View(int32_t hwnd) const {
  for (const auto& v : windows) {
    if (v.hwnd == hwnd) return &v;
  }
  return nullptr;
}

}  // namespace kv::test
