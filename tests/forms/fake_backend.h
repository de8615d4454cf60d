#pragma once
// A backend for the forms tests: a virtual clock, an input queue the test
// fills, and records of what the runtime told it.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace kv::test {

struct RecordedBox {
  int32_t hwnd;
  int style;
  std::string title;
  std::string text;
};

class FakeBackend : public backend::Backend {
 public:
  using Event = backend::InputEvent;
  using Kind = backend::InputEvent::Kind;

  uint32_t Milliseconds() override { return now; }
  void Sleep(uint32_t ms) override;
  void WaitForInput(uint32_t maxMs) override;
  bool PollInput(Event* event) override;
  int ScreenWidth() override { return screenW; }
  int ScreenHeight() override { return screenH; }
  void SetWindows(const std::vector<backend::WindowView>& topFirst, int32_t focus) override;
  void WindowChanged(int32_t hwnd, int x, int y, int w, int h) override;
  void Present() override { ++presents; }
  void MessageBoxOpened(int32_t hwnd, int style, const std::string& title,
                        const std::string& text) override;
  void SetCursorVisible(bool visible) override { cursorVisible = visible; }
  void SetInputGrab(bool grab) override { inputGrab = grab; }
  ds::AudioDevice* Audio() override { return nullptr; }

  // Queues input due at virtual time `at` (default: now).
  void Push(const Event& e, int64_t at = -1);
  void KeyDown(int vk, int64_t at = -1);
  void KeyUp(int vk, int64_t at = -1);
  void Key(int vk, int64_t at = -1);  // down and up
  void Type(const std::string& text, int64_t at = -1);
  void MouseMove(int x, int y, int buttons = 0, int64_t at = -1);
  void MouseDown(int x, int y, int button = 1, int64_t at = -1);
  void MouseUp(int x, int y, int button = 1, int buttonsLeft = 0, int64_t at = -1);
  void Click(int x, int y, int64_t at = -1);
  void Close(int32_t hwnd = 0, int64_t at = -1);
  size_t Pending() const { return queue.size(); }

  // Window record of the last SetWindows, null when not shown.
  const backend::WindowView* View(int32_t hwnd) const;

  uint32_t now = 1000;
  int sleeps = 0;  // calls of Sleep
  int screenW = 640, screenH = 480;
  // Modal loops in a faulty test would otherwise wait forever.
  uint32_t timeLimit = 10'000'000;
  bool answerBoxes = true;  // press Enter in every message box that opens
  std::vector<backend::WindowView> windows;
  int32_t focus = 0;
  int setWindowsCalls = 0;
  int presents = 0;
  std::vector<RecordedBox> boxes;
  struct Damage {
    int32_t hwnd;
    int x, y, w, h;
  };
  std::vector<Damage> damage;
  bool cursorVisible = true;
  bool inputGrab = false;

 private:
  void CheckLimit();
  struct Timed {
    uint32_t at;
    Event event;
  };
  std::deque<Timed> queue;
};

}  // namespace kv::test
