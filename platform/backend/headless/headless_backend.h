#pragma once
// The backend of test and CI runs: virtual time, scripted input, the screen
// composed on demand, message boxes answered by a scripted Enter, sound
// rendered at virtual time.
//
// Time: Now() counts virtual milliseconds from the program's start (script
// times use the same scale); Milliseconds() is the 32-bit clock, Now() plus a
// start value that tests may set to probe wrap-around. Only Sleep and
// WaitForInput advance time (Sleep(0) by 1 ms, as the real backend idles),
// and busy polling: every kBusyReadsPerMs-th clock read (or poll that finds
// no input, or wait that cannot advance) without time moving advances it by
// 1 ms, so a loop that never sleeps still sees time pass. A sleep ends at
// the time of a queued "close" of the session that falls within it, and
// lasts 1 ms when one is already due (see Backend::Sleep).
//
// Keys: a key going down that types a character (KeyboardModel) is followed
// at once by the Text of that character, as the real backend receives it.
//
// Time limit: when time would pass 60 s after the latest queued event
// (script, Schedule, message box answer), "headless: time limit" goes to
// stderr and rt::ProgramEnd{3} is thrown from Sleep, WaitForInput, the
// clock read or a poll that finds nothing; later Sleeps and waits throw it again.
//
// Window images given to SetWindows must stay valid until the next
// SetWindows: shots read them when they are due.
//
// Monitors: one of the screen's size, or those set (the primary first, at
// 0, 0); the script's monitor events change them at their time, as a
// monitor switched on, off or to another mode does. The screen size stays
// the primary's at the start, as the real backend reads it once.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_audio.h"
#include "platform/backend/headless/keyboard_model.h"
#include "platform/backend/headless/present_model.h"
#include "platform/backend/headless/script.h"

namespace kv::backend {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr uint64_t kTimeLimitMs = 60'000;
inline constexpr int kBusyReadsPerMs = 100;
inline constexpr int kEnterKey = 13;

struct WindowInfo {
  int32_t hwnd = 0;
  std::string caption;
  int x = 0, y = 0, width = 0, height = 0;
  int z = 0;  // 0 is the topmost
  bool focused = false;
  bool topmost = false;
  bool fullscreen = false;
};

struct MessageBoxRecord {
  int32_t hwnd = 0;
  int style = 0;
  std::string title;
  std::string text;
  uint64_t openedAt = 0;  // Now() when it opened
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(int width = 1024, int height = 768);
  ~HeadlessBackend() override;

  // --- Backend -------------------------------------------------------------
  uint32_t Milliseconds() override;
  void Sleep(uint32_t ms) override;
  void WaitForInput(uint32_t maxMs) override;
  bool PollInput(InputEvent* event) override;
  int ScreenWidth() override { return width_; }
  int ScreenHeight() override { return height_; }
  void Monitors(std::vector<Monitor>* out) override;
  void SetWindows(const std::vector<WindowView>& topFirst, int32_t focus) override;
  void WindowChanged(int32_t hwnd, int x, int y, int w, int h) override;
  void Present() override;
  void MessageBoxOpened(int32_t hwnd, int style, const std::string& title,
                        const std::string& text) override;
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  void SetInputGrab(bool grab) override { inputGrabbed_ = grab; }
  ds::AudioDevice* Audio() override { return &audio_; }
  // Test runs never see the windows of a saver on a real display, nor it theirs.
  std::string LockNamespace() const override { return "headless"; }
  void SetIcon(const gdi::Image& icon) override { icon_ = icon; }

  // --- driving a run -------------------------------------------------------
  // Queues the script's events; with errors nothing is queued.
  std::vector<ScriptError> ParseScript(std::string_view text);
  void Queue(const std::vector<ScriptEvent>& events);
  void Schedule(uint64_t ms, const InputEvent& event);
  void ScheduleShot(uint64_t ms, const std::string& file);
  // Counts as an event at ms for the time limit, without doing anything then.
  void KeepAliveUntil(uint64_t ms) { lastEvent_ = std::max(lastEvent_, ms); }
  void SetMessageBoxDelay(uint64_t ms) { messageBoxDelay_ = ms; }
  void SetClock(uint32_t start);
  void SetTimeLimitEnabled(bool enabled) { timeLimit_ = enabled; }
  void SetBusyReadsPerMs(int reads) { busyReadsPerMs_ = reads > 0 ? reads : 1; }
  // Several monitors, the primary first; its size should be the screen's.
  void SetMonitors(const std::vector<Monitor>& monitors);
  // Monitor n (0 the primary) takes place at ms; n past the last adds one.
  void ScheduleMonitor(uint64_t ms, int n, const Monitor& place);
  // Keeps what a real display would show (PresentedScreen) from the
  // reported changes, and calls onPresent after every Present, telling
  // whether anything was shown anew.
  // The full-screen window's image lives in the model's memory then, as it
  // lives in the window surface on the real backend, unless lending is off.
  void ModelPresentation(std::function<void(bool changed)> onPresent, bool lending = true);
  bool OpenAudioFile(const std::string& path) { return audio_.OpenFile(path); }
  void CaptureAudio(size_t maxFrames) { audio_.Capture(maxFrames); }

  // --- observing it ----------------------------------------------------------
  uint64_t Now() const { return now_; }
  uint64_t Deadline() const { return lastEvent_ + kTimeLimitMs; }
  gdi::Image ComposeScreen() const;
  // Every monitor as the user sees it, within the rectangle around them all
  // (its top-left in *left, *top): where no window is, a monitor shows the
  // desktop in white; what lies on no monitor is grey.
  gdi::Image ComposeDesktop(int* left = nullptr, int* top = nullptr) const;
  // Pixels of the monitors that no window covers.
  int64_t UncoveredPixels() const;
  const std::vector<Monitor>& CurrentMonitors() const { return monitors_; }
  // The screen as presented (only while ModelPresentation is on; else black).
  gdi::Image PresentedScreen() const;
  // Both into an image kept by the caller (see ComposeScreenInto).
  void ComposeScreenInto(gdi::Image& screen) const;
  void PresentedScreenInto(gdi::Image& screen) const;
  std::vector<WindowInfo> Windows() const;
  const gdi::Image* WindowImage(int32_t hwnd) const;
  int32_t Focus() const { return focus_; }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<int16_t>& AudioFrames() const { return audio_.Captured(); }
  uint64_t AudioFramesRendered() const { return audio_.FramesRendered(); }
  HeadlessAudio& AudioOutput() { return audio_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool InputGrabbed() const { return inputGrabbed_; }
  size_t PendingInput() const { return inputs_.size() + typed_.size(); }
  int ShotsWritten() const { return shotsWritten_; }
  // The program's icon as set; empty (0 x 0) before.
  const gdi::Image& Icon() const { return icon_; }

 private:
  using Key = std::pair<uint64_t, uint64_t>;  // time, order of queueing

  void Enqueue(ScriptEvent event);
  void AdvanceTo(uint64_t target);
  void BusyTick();
  void RunTimedUpTo(uint64_t ms);
  void ChangeMonitor(const ScriptEvent& change);
  // The window's rectangle on the screen.
  void Bounds(const WindowView& v, int* x, int* y, int* w, int* h) const;
  void EndByTimeLimit();
  void FillFromPointer(InputEvent* event);
  // The topmost shown window at a screen pixel; 0 for none.
  int32_t WindowAtPoint(int x, int y) const;

  int width_, height_;
  uint64_t now_ = 0;
  uint32_t clockStart_ = 0;
  int busyReads_ = 0;
  int busyReadsPerMs_ = kBusyReadsPerMs;
  bool timeLimit_ = true;
  bool timeLimitHit_ = false;
  uint64_t lastEvent_ = 0;
  uint64_t sequence_ = 0;
  std::map<Key, ScriptEvent> inputs_;
  std::map<Key, ScriptEvent> timed_;  // shots and monitor changes
  int shotsWritten_ = 0;

  KeyboardModel keyboard_;
  std::vector<InputEvent> typed_;  // the text of the key delivered last

  int pointerX_, pointerY_;
  int buttonsHeld_ = 0;

  std::vector<WindowView> windows_;
  std::vector<Monitor> monitors_;
  bool desktopShots_ = false;  // more than one monitor, now or before
  int32_t focus_ = 0;
  std::vector<MessageBoxRecord> messageBoxes_;
  uint64_t messageBoxDelay_ = 0;
  bool cursorVisible_ = true;
  bool inputGrabbed_ = false;
  HeadlessAudio audio_;
  std::unique_ptr<PresentModel> presented_;
  std::function<void(bool)> onPresent_;
  gdi::Image icon_;
};

// "msgbox <style> <title>: <text>", carriage returns and line feeds shown
// as \r and \n so that one box is one line.
std::string MessageBoxLine(int style, const std::string& title, const std::string& text);

}  // namespace kv::backend
