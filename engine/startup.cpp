// Main: the command-line modes and saver mode's start-up sequence.

#include <algorithm>
#include <cctype>
#include <chrono>

#include "about/frm_about_box.h"
#include "engine/frm_scrn_savr.h"
#include "engine/procs.h"
#include "engine/program.h"
#include "engine/reports.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numeric.h"
#include "platform/runtime/random.h"
#include "setup/frm_setup.h"

namespace kv {
namespace {

// Each char goes through unsigned char before tolower, so bytes above 127 are not passed as
// negative values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only the setup dialog runs here. The password box is ticked only when PWProtected reads exactly
// 1, and the program ends with 0 once the modal dialog closes.
void SettingsMode() {
  auto& s = Saver();
  auto& p = Prog();
  s.glRefNumber = 1;
  s.gbConfigMode = kTrue;
  ReadINIFile();
  p.frmSetup->chkPassword.SetValue(s.giPWProtected == 1 ? 1 : 0);
  p.frmSetup->Show(forms::kModal);
  rt::EndProgram(0);
}

// The drawing size: the screen in pixels, or a centred 640 x 480 area.
void SetDrawingSize() {
  auto& s = Saver();
  auto& screen = forms::Screen();
  // The screen size in twips divided by twips per pixel gives pixels. For example, 15360 twips at
  // 15 per pixel gives 1024.
  s.giScreenWidth = rt::CInt(screen.Width() / screen.TwipsPerPixelX());
  s.giScreenHeight = rt::CInt(screen.Height() / screen.TwipsPerPixelY());
  // The centred area applies only when the box holds 1 and the screen is wider than 640. On 1024 x
  // 768 the offsets are 192 and 144; on 800 x 600 they are 80 and 60.
  if (Prog().frmSetup->chkForce800x600.Value() == 1 && s.giScreenWidth > 640) {
    s.giOffsetX = rt::CInt(static_cast<float>(s.giScreenWidth - 640) / 2.0f);
    s.giOffsetY = rt::CInt(static_cast<float>(s.giScreenHeight - 480) / 2.0f);
    s.giScreenWidth = 640;
    s.giScreenHeight = 480;
  } else {
    s.giOffsetX = 0;
    s.giOffsetY = 0;
  }
}

// NOMOVE and NOSIZE leave position and size as they are, so only the z-order changes.
void MakeTopmost(int32_t hwnd) {
  os::SetWindowPos(hwnd, os::HWND_TOPMOST, 0, 0, 0, 0, os::SWP_NOMOVE | os::SWP_NOSIZE);
}

// Main's error handling: lost surfaces are restored, busy ones waited for,
// anything else is reported and ends the program.
rt::Resume MainErrorHandler(const rt::RuntimeError& error) {
  // gsLastProc is copied first because ShowMouse below overwrites it with its own name.
  auto& s = Saver();
  const std::string lastProc = s.gsLastProc;
  const int32_t n = error.Number();
  // Unlike the scene change's handler, a lost surface here resumes at the next step instead of
  // giving up.
  if (n == dd::DDERR_SURFACELOST) {
    RestoreAll();
    return rt::Resume::Next;
  }
  if (n == dd::DDERR_SURFACEBUSY) {
    os::Sleep(50);
    Prog().frmScrnSavr->SceneTimer.SetEnabled(false);
    forms::DoEvents();
    return rt::Resume::Retry;
  }
  ShowMouse();
  // An invalid-argument failure recorded in ShowMouse while glRefNumber is 4 gets the DirectDraw
  // device text. Every other failure gets the general report.
  std::string text = (n == rt::kErrInvalidArgument && lastProc == "ShowMouse" && s.glRefNumber == 4)
                         ? DirectDrawDeviceText()
                         : MainReport(n, lastProc, s.glRefNumber);
  forms::MsgBox(text, kReportStyle, kMessageTitle);
  QuitSaver(1);
}

void SplashAndFirstScene() {
  auto& s = Saver();
  auto& p = Prog();
  rt::Step([&] { p.frmAboutBox->Show(); });
  rt::Step([&] { UpdatePrimary(); });
  rt::Step([&] {
    if (s.gbTopMost) MakeTopmost(p.frmAboutBox->hWnd());
  });
  rt::Step([&] { p.frmAboutBox->Timer1.SetEnabled(true); });
  rt::Step([&] { s.glRefNumber = 5; SetupSounds(); });
  rt::Step([&] { s.glRefNumber = 6; });
  // The splash ends with its time, or when it is closed some other way; a
  // close request of the saver window ends the program.
  while (!s.gbSplashDone && p.frmAboutBox.IsLoaded() && !s.gbUnloadRequested) {
    rt::Step([&] { forms::DoEvents(); });
    rt::Step([&] { os::Sleep(0); });
  }
  // A close request quits with 0 before the splash is unloaded.
  if (s.gbUnloadRequested) QuitSaver(0);
  rt::Step([&] { UpdatePrimary(); });
  rt::Step([&] { p.frmAboutBox.Unload(); });
  rt::Step([&] {
    if (s.gbTopMost) MakeTopmost(p.frmScrnSavr->hWnd());
  });
  // ReadINIFile left giScene one below the chosen first scene, and the change adds one. For
  // example, FirstScene 1 gives 0, and this change shows scene 1.
  rt::Step([&] { PickAScene(); });
}

void SaverMode() {
  auto& s = Saver();
  auto& p = Prog();
  s.glRefNumber = 2;
  // Another window already bearing the saver caption ends this instance at once.
  if (!WindowNotFound(kSaverCaption)) return;
  rt::Handled(MainErrorHandler, [&] {
    rt::Step([&] {
      s.gbConfigMode = kFalse;
      s.gbSceneReady = kFalse;
      s.gbTopMost = kTrue;
    });
    rt::Step([&] {
      // The seed is the microseconds since the epoch, cut to 32 bits.
      auto now = std::chrono::system_clock::now().time_since_epoch();
      rt::Randomize(static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    });
    rt::Step([&] {
      s.glRefNumber = 3;
      ReadINIFile();
    });
    rt::Step([&] {
      s.glRefNumber = 3;
      GetOSVersion();
    });
    // This step needs ReadINIFile's password values and GetOSVersion's platform id, which is why
    // it follows both.
    rt::Step([&] {
      s.glRefNumber = 3;
      if (SaverAnnounced()) {
        uint32_t zero = 0;
        os::SystemParametersInfoA(os::SPI_SETSCREENSAVERRUNNING, 1, &zero, 0);
      }
    });
    rt::Step([&] { s.gbAboutFromSetup = kFalse; });
    rt::Step([&] {
      s.glRefNumber = 3;
      p.frmAboutBox->Image1.SetVisible(true);
    });
    rt::Step([&] { s.gbSplashDone = kFalse; });
    rt::Step([&] {
      s.glRefNumber = 3;
      HideMouse();
    });
    rt::Step([&] {
      s.gbIgnoreKeys = kFalse;
      s.gbIgnoreMouse = kTrue;
      // Clearing gbSkySaved lets scene 1's first wipe of this run save the clean sky.
      s.gbSkySaved = kFalse;
      s.giFrameDelay = 50;
    });
    // SetDrawingSize reads the force box that ReadINIFile set. It must come before InitSurfaces.
    rt::Step([&] { SetDrawingSize(); });
    rt::Step([&] {
      s.glRefNumber = 4;
      InitSurfaces();
    });
    SplashAndFirstScene();
    RunFrameLoop();
  });
}

}  // namespace

void SetLastProc(const char* name) { Saver().gsLastProc = name; }

void Main(const std::string& commandLine) {
  SetLastProc("Main");
  // Matching is on the lowercased text and finds the switch anywhere, so "/C:1234" selects
  // settings. /c is tested before /s, and /s before /p.
  const std::string args = Lower(commandLine);
  if (args.find("/c") != std::string::npos) {
    SettingsMode();
  } else if (args.find("/s") != std::string::npos) {
    SaverMode();
  } else if (args.find("/p") != std::string::npos) {
    return;  // a preview request: nothing is drawn
  } else {
    // Without a known switch, only the cursor is shown and Main returns.
    ShowMouse();
  }
}

int16_t WindowNotFound(const std::string& caption) {
  return os::FindWindowA(nullptr, caption) == 0 ? kTrue : kFalse;
}

void GetOSVersion() {
  os::OSVERSIONINFO info;
  info.dwOSVersionInfoSize = 148;
  os::GetVersionExA(info);
  Saver().glPlatformId = static_cast<int32_t>(info.dwPlatformId);
}

// The loop runs until ShowCursor's display counter falls below 0, however many earlier calls
// raised it.
void HideMouse() {
  SetLastProc("HideMouse");
  while (os::ShowCursor(false) >= 0) {
  }
}

// The loop raises the display counter until it is 0 or more, so the cursor shows whatever the
// earlier count.
void ShowMouse() {
  SetLastProc("ShowMouse");
  while (os::ShowCursor(true) < 0) {
  }
}

bool SaverAnnounced() {
  const auto& s = Saver();
  return s.glPassnum != 0 && s.giPWProtected != 0 &&
         s.glPlatformId != static_cast<int32_t>(os::VER_PLATFORM_WIN32_NT);
}

// SaverAnnounced is tested again from the current state, so the running flag is cleared under the
// same conditions that set it.
void QuitSaver(int exitCode) {
  if (SaverAnnounced()) {
    uint32_t zero = 0;
    os::SystemParametersInfoA(os::SPI_SETSCREENSAVERRUNNING, 0, &zero, 0);
  }
  Prog().frmScrnSavr.Unload();
  rt::EndProgram(exitCode);
}

void ReportUnhandledFailure(int32_t number) {
  ShowMouse();
  forms::MsgBox(UnhandledReport(number), kReportStyle, kMessageTitle);
  // In config mode the program ends with 1 right away. Otherwise QuitSaver also clears the
  // announcement and unloads the saver form.
  if (Saver().gbConfigMode) rt::EndProgram(1);
  QuitSaver(1);
}

}  // namespace kv
