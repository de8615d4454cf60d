// The about box as the splash screen of a saver run: its torch, and input on
// it ending the saver as on the saver window.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "about/frm_about_box.h"
#include "about/torch.h"
#include "engine/frm_bitmap.h"
#include "setup/frm_setup.h"
#include "tests/engine/harness.h"
#include "tests/setup/screen_points.h"

namespace kv::test {
namespace {

using Kind = backend::InputEvent::Kind;

FrmAboutBox* Splash(Harness& h) { return h.Prog().frmAboutBox.Peek(); }

// A window of another program.
class AnotherWindow : public forms::Form {};

TEST(TorchTest, FramesThreeAndFiveNeverShow) {
  std::vector<int> frames;
  int16_t f = 1;
  for (int i = 0; i < 13; ++i) frames.push_back(f = NextTorchFrame(f));
  EXPECT_EQ(frames, (std::vector<int>{2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 4}));
}

// Both torches, the splash's in a saver run and the setup dialog's in
// settings mode: from the load on, each shows the strip's frame that the
// form counted, the first frame before the first tick too.
TEST(TorchTest, EachTorchShowsTheFrameItCounts) {
  struct Torch {
    forms::PictureBox* box;
    int16_t frame;
  };
  struct Case {
    const char* mode;
    uint64_t from, to;  // samples while the form is up
    std::function<std::optional<Torch>(Program&)> torch;
  } cases[] = {
      {"/s", 0, 4500,
       [](Program& p) -> std::optional<Torch> {
         FrmAboutBox* about = p.frmAboutBox.Peek();
         if (about == nullptr) return std::nullopt;
         return Torch{&about->picTorchAnimation, about->miTorchFrame};
       }},
      {"/c", 0, 2500,
       [](Program& p) -> std::optional<Torch> {
         FrmSetup* setup = p.frmSetup.Peek();
         if (setup == nullptr || !setup->Visible()) return std::nullopt;
         return Torch{&setup->picTorchAnimation, setup->miTorchFrame};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Harness h;
    h.Install();
    std::set<int> seen;
    int mismatches = 0, samples = 0, firstSeen = 0;
    for (uint64_t t = c.from; t <= c.to; t += 50) {
      h.At(t, [&] {
        const std::optional<Torch> torch = c.torch(h.Prog());
        if (!torch) return;
        ++samples;
        if (firstSeen == 0) firstSeen = torch->frame;
        seen.insert(torch->frame);
        const gdi::Image& shown = torch->box->PersistentImage();
        const gdi::Image& strip = h.Prog().frmBitmap->picTorchFrames.PersistentImage();
        const int sx = (torch->frame - 1) * 28;
        for (int y = 0; y < 62; ++y)
          for (int x = 0; x < 28; ++x)
            if (shown.At(x, y) != strip.At(sx + x, y)) ++mismatches;
      });
    }
    h.At(c.to + 100, [&] {
      if (FrmSetup* setup = h.Prog().frmSetup.Peek(); setup != nullptr && setup->Visible())
        setup->cmdCancel.Press();
      else
        ScheduleKey(h.Backend(), c.to + 110, 'A');  // ends the splash
    });
    EXPECT_EQ(h.Run(c.mode), 0);
    EXPECT_GT(samples, 20);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(seen.count(3) + seen.count(5), 0u);
    EXPECT_TRUE(seen.count(13) && seen.count(1) && seen.count(2)) << testing::PrintToString(seen);
    EXPECT_EQ(firstSeen, 1);
  }
}

TEST(SplashInputTest, EveryKeyEndsTheSaverAtOnceWithoutSavingTheVolume) {
  for (int vk : {int{'A'}, forms::kVkSubtract, forms::kVkAdd, forms::kVkMultiply}) {
    SCOPED_TRACE(vk);
    Harness h;
    h.Install();
    h.SetSetting("SoundEnabled", "1");
    h.SetSetting("Volume", "1234.0");  // a save would write "1234"
    bool splashUp = false;
    h.At(3900, [&] { splashUp = Splash(h) != nullptr && Splash(h)->Visible(); });
    ScheduleKey(h.Backend(), 4000, vk);
    EXPECT_EQ(h.Run("/s"), 0);
    EXPECT_TRUE(splashUp);
    EXPECT_LT(h.Backend().Now(), 4100u);
    EXPECT_FALSE(h.State().gbSplashDone);
    EXPECT_EQ(h.Setting("Volume"), "1234.0");
    EXPECT_TRUE(h.Backend().CursorVisible());
  }
}

TEST(SplashInputTest, MouseInPixels) {
  struct Step {
    int x, y;
    bool click = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;  // client pixels of the splash, one every 20 ms
    int endsAt;               // index of the step that ends the saver, -1: none
  } cases[] = {
      {"drift never ends it", {{300, 250}, {20, 250}, {22, 250}, {24, 252}, {26, 254}}, -1},
      {"a jump of three", {{300, 250}, {20, 250}, {22, 250}, {25, 250}}, 3},
      {"a jump of three down", {{300, 250}, {20, 250}, {20, 253}}, 2},
      {"the first event is ignored, a click too", {{20, 250, true}, {20, 250, true}}, 1},
      {"the left edge takes a new origin", {{300, 250}, {2, 250}, {0, 250}, {200, 250}, {202, 251}}, -1},
      {"the top edge too", {{300, 250}, {20, 2}, {20, 0}, {200, 240}, {200, 243}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.Install();
    bool planned = false;
    h.At(3000, [&] {
      const Point o = ClientOrigin(h.Backend(), *Splash(h));
      uint64_t t = 3100;
      for (const Step& s : c.steps) {
        const Point p{o.x + s.x, o.y + s.y};
        if (s.click) {
          h.Backend().Schedule(t, Mouse(Kind::MouseDown, p, forms::kLeftButton, 1));
          h.Backend().Schedule(t + 1, Mouse(Kind::MouseUp, p, forms::kLeftButton, 0));
        } else {
          h.Backend().Schedule(t, Mouse(Kind::MouseMove, p, 0, 0));
        }
        t += 20;
      }
      planned = true;
    });
    bool running = false;
    h.At(3500, [&] { running = true; });
    ScheduleKey(h.Backend(), 3600, 'A');  // ends every case that is still running
    EXPECT_EQ(h.Run("/s"), 0);
    ASSERT_TRUE(planned);
    if (c.endsAt < 0) {
      EXPECT_TRUE(running);
      EXPECT_GE(h.Backend().Now(), 3600u);
    } else {
      EXPECT_FALSE(running);
      EXPECT_EQ(h.Backend().Now(), 3100u + 20u * c.endsAt);
    }
  }
}

// The labels, the portrait, the notice band and the torch pass the pointer on
// to the splash: a click or a jump on any of them ends the saver as on the
// bare picture. A drift from the picture onto a label does not: the form sees
// the pointer in its own pixels throughout, not the label's.
TEST(SplashInputTest, ThePointerOnEveryControlCountsAsOnTheSplash) {
  using Pick = forms::Control& (*)(FrmAboutBox&);
  const std::pair<const char*, Pick> controls[] = {
      {"version", [](FrmAboutBox& a) -> forms::Control& { return a.lblVersion; }},
      {"copyright", [](FrmAboutBox& a) -> forms::Control& { return a.lblCopyright; }},
      {"web page", [](FrmAboutBox& a) -> forms::Control& { return a.Label5; }},
      {"notice", [](FrmAboutBox& a) -> forms::Control& { return a.Label3; }},
      {"e-mail", [](FrmAboutBox& a) -> forms::Control& { return a.Label4; }},
      {"portrait", [](FrmAboutBox& a) -> forms::Control& { return a.Image1; }},
      {"torch", [](FrmAboutBox& a) -> forms::Control& { return a.picTorchAnimation; }},
  };
  for (const auto& [name, pick] : controls) {
    for (const bool click : {true, false}) {
      SCOPED_TRACE(std::string(name) + (click ? ": click" : ": jump"));
      Harness h;
      h.Install();
      h.At(3000, [&, pick = pick] {
        forms::Control& c = pick(*Splash(h));
        const Point at = OnScreen(h.Backend(), c, 10, 8);
        h.Backend().Schedule(3100, Mouse(Kind::MouseMove, at, 0, 0));  // the one ignored
        h.Backend().Schedule(3120, Mouse(Kind::MouseMove, at, 0, 0));
        if (click) {
          h.Backend().Schedule(3140, Mouse(Kind::MouseDown, at, forms::kLeftButton, 1));
        } else {
          h.Backend().Schedule(3140, Mouse(Kind::MouseMove, {at.x + 3, at.y}, 0, 0));
        }
      });
      ScheduleKey(h.Backend(), 3600, 'A');
      EXPECT_EQ(h.Run("/s"), 0);
      EXPECT_EQ(h.Backend().Now(), 3140u);
    }
  }
  Harness h;
  h.Install();
  h.At(3000, [&] {
    // From the picture between two notice lines down onto the lower one, a pixel a step.
    const Point below = OnScreen(h.Backend(), Splash(h)->Label3, 100, -3);
    uint64_t t = 3100;
    for (int step = 0; step < 8; ++step)
      h.Backend().Schedule(t += 20, Mouse(Kind::MouseMove, {below.x, below.y + step}, 0, 0));
  });
  ScheduleKey(h.Backend(), 3600, 'A');
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_EQ(h.Backend().Now(), 3600u);
}

TEST(SplashInputTest, CancelledPromptPutsTheSplashBackOnTopAndItsTimeStillRuns) {
  Harness h;
  h.Install();
  h.SetSetting("PWProtected", "1");
  uint64_t shownAt = 0, closedAt = 0;
  for (uint64_t t = 0; t <= 5000; t += 10) {
    h.At(t, [&] {
      // Its 15 seconds run from the start of Timer1, just after it is shown.
      if (shownAt == 0 && Splash(h) != nullptr && Splash(h)->Timer1.Enabled())
        shownAt = h.Backend().Now();
    });
  }
  ScheduleKey(h.Backend(), 4000, 'A');
  bool prompt = false;
  // Another topmost window comes up over the splash while the prompt is open;
  // the prompt keeps the input.
  forms::FormSlot<AnotherWindow> another;
  h.At(4300, [&] {
    prompt = h.Prog().frmEnterPass.IsLoaded();
    another->Show();
    os::SetWindowPos(another->hWnd(), os::HWND_TOPMOST, 0, 0, 0, 0,
                     os::SWP_NOMOVE | os::SWP_NOSIZE);
    ScheduleKey(h.Backend(), 4400, forms::kVkEscape);
  });
  bool onTop = false, hidden = false, promptGone = false;
  h.At(4600, [&] {
    promptGone = !h.Prog().frmEnterPass.IsLoaded();
    const auto windows = h.Backend().Windows();
    onTop = !windows.empty() && Splash(h) != nullptr && windows[0].hwnd == Splash(h)->hWnd() &&
            windows[0].topmost;
    hidden = !h.Backend().CursorVisible();
    // Notes when the splash's own timer fires; it kept running under the prompt.
    FrmAboutBox* about = Splash(h);
    if (about == nullptr) return;
    about->Timer1.onTimer = [&h, &closedAt, fire = about->Timer1.onTimer] {
      closedAt = h.Backend().Now();
      fire();
    };
  });
  bool stillUp = false;
  h.At(16000, [&] { stillUp = Splash(h) != nullptr; });
  backend::InputEvent close;
  close.kind = Kind::Close;
  h.Backend().Schedule(22500, close);
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(promptGone);
  EXPECT_TRUE(onTop);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(stillUp);
  EXPECT_TRUE(h.State().gbSplashDone);
  EXPECT_FALSE(h.Prog().frmAboutBox.IsLoaded());
  ASSERT_NE(shownAt, 0u);
  EXPECT_GE(closedAt, shownAt + 15000);
  EXPECT_LE(closedAt, shownAt + 15100);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Real input on the about box in settings mode ends nothing: a key (OK has
// the focus), a click and a jump of the pointer on the form's own face.
TEST(SettingsModeTest, TheAboutBoxIgnoresInputOnItself) {
  enum Input { kKey, kClick, kJump };
  const struct Case {
    const char* name;
    Input input;
  } cases[] = {{"a key", kKey}, {"a click", kClick}, {"a jump of the pointer", kJump}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h(800, 600);
    h.Install();
    ScheduleKey(h.Backend(), 400, forms::kVkEscape);  // the setup dialog's About
    bool survived = false, closed = false;
    h.At(700, [&] {
      auto& b = h.Backend();
      const Point o = ClientOrigin(b, *Splash(h));
      const Point face{o.x + 20, o.y + 250};  // below the notices, left of OK
      switch (c.input) {
        case kKey: ScheduleKey(b, 710, 'A'); break;
        case kClick: ScheduleClick(b, 710, face); break;
        case kJump:
          b.Schedule(710, Mouse(Kind::MouseMove, face, 0, 0));
          b.Schedule(720, Mouse(Kind::MouseMove, {face.x + 10, face.y}, 0, 0));
          break;
      }
    });
    h.At(900, [&] {
      survived = Splash(h) != nullptr && Splash(h)->Visible();
      ScheduleKey(h.Backend(), 910, forms::kVkReturn);
    });
    h.At(1100, [&] {
      closed = Splash(h) == nullptr;
      h.Prog().frmSetup->cmdCancel.Press();
    });
    EXPECT_EQ(h.Run("/c"), 0);
    EXPECT_TRUE(survived);
    EXPECT_TRUE(closed);
    EXPECT_GE(h.Backend().Now(), 1100u);
  }
}

// The About role's caption bar comes on top of the designed client area: the
// whole background picture shows below it, its last rows (the warning line)
// included, with OK where it is designed. The splash keeps its size.
TEST(AboutRoleTest, TheWholePictureShowsBelowTheCaptionBar) {
  Harness h(800, 600);
  h.Install();
  ScheduleKey(h.Backend(), 400, forms::kVkEscape);  // the setup dialog's About
  int clientW = 0, clientH = 0, wrong = 0, compared = 0;
  Point ok, okWant;
  h.At(700, [&] {
    FrmAboutBox& about = *Splash(h);
    clientW = about.PersistentImage().width;
    clientH = about.PersistentImage().height;
    const gdi::Image screen = h.Backend().ComposeScreen();
    const gdi::Image& picture = *about.Picture();
    const Point o = ClientOrigin(h.Backend(), about);
    // The bottom rows, left of OK, where no control covers the picture.
    for (int y = clientH - 20; y < clientH; ++y)
      for (int x = 2; x < 380; x += 3) {
        ++compared;
        if (screen.At(o.x + x, o.y + y) != picture.At(x, y)) ++wrong;
      }
    ok = OnScreen(h.Backend(), about.cmdOK, 0, 0);
    okWant = {o.x + 5940 / 15, o.y + 4080 / 15};
    ScheduleKey(h.Backend(), 800, forms::kVkReturn);
  });
  h.At(1000, [&] { h.Prog().frmSetup->cmdCancel.Press(); });
  EXPECT_EQ(h.Run("/c"), 0);
  EXPECT_EQ(clientW, 488);
  EXPECT_EQ(clientH, 319);
  EXPECT_GT(compared, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ok.x, okWant.x);
  EXPECT_EQ(ok.y, okWant.y);
}

TEST(AboutRoleTest, TheSplashHasNoCaptionBarAndTheDesignedSize) {
  Harness h;
  h.Install();
  int clientH = 0, windowH = 0;
  h.At(2300, [&] {
    FrmAboutBox& about = *Splash(h);
    clientH = about.PersistentImage().height;
    for (const auto& w : h.Backend().Windows())
      if (w.hwnd == about.hWnd()) windowH = w.height;
  });
  ScheduleKey(h.Backend(), 2400, 'A');
  EXPECT_EQ(h.Run("/s"), 0);
  EXPECT_EQ(clientH, 319);
  EXPECT_GT(windowH, clientH);
  EXPECT_LT(windowH, clientH + 10);  // a frame, no caption bar
}

}  // namespace
}  // namespace kv::test
