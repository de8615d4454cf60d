#pragma once
// The forms runtime: one per program run. It owns every top-level window
// (z-order, topmost flag, the active window), the timers, the pointer's
// display count, the saver-running flag, the mouse capture and the modal
// loops, and it is the only caller of event handlers.
//
// Threading: everything runs on the one program thread.
//
// Event handlers run only inside DoEvents (and the loops built on it: modal
// Show, MsgBox) or synchronously from a property set that raises an event
// (CheckBox::SetValue raising onClick, ScrollBar::SetValue raising onChange,
// TextBox::SetText raising onChange). Every handler call goes through one
// dispatch: it opens an rt::EventBarrier, and an rt::RuntimeError that escapes
// the handler goes to rt::ReportUnhandled; rt::ProgramEnd passes through
// untouched, unwinding every loop up to the top of the program.

#include <cstdint>
#include <string>

#include "platform/gdi/image.h"

namespace kv::backend {
class Backend;
}

namespace kv::forms {

class Form;

// Starts a fresh runtime on backend (not owned; must outlive Shutdown).
// Installs the screen target for the control library (dd::SetScreenTarget)
// and the backend's sound output (ds::SetAudioDevice).
void Init(backend::Backend* backend);
// Destroys every form (no events run), releases the window caption locks,
// uninstalls the screen target and the audio device. A test may Init again.
void Shutdown();
bool IsInitialized();

// "Yield to pending window events": shows what changed, handles every input
// event that is due (mouse, keys, close requests) and then runs each timer
// that is due once, then shows what changed again. Handlers may call
// DoEvents themselves; the nested call handles whatever is pending then.
void DoEvents();

// The window that takes the keys (the active top-level form), or null.
Form* ActiveForm();

// The Screen object: the display in twips and the application's mouse pointer.
class ScreenObject {
 public:
  float Width() const;   // twips
  float Height() const;  // twips
  float TwipsPerPixelX() const { return 15.0f; }
  float TwipsPerPixelY() const { return 15.0f; }
  // 0 default, 11 hourglass. Kept as a value: the backends show one pointer.
  int MousePointer() const;
  void SetMousePointer(int pointer);
};
ScreenObject& Screen();

// Milliseconds of the backend's clock (32-bit, wraps).
uint32_t Milliseconds();

// The program's icon, carried by its windows (App.Icon's picture).
void SetApplicationIcon(const gdi::Image& icon);

}  // namespace kv::forms
