// Copying only what changed shows, frame by frame, the screen that whole
// copies show: through the logo, the splash over the saver, every scene and
// its wipe, a lost surface and the password dialogs over the saver. The
// reference run copies the whole back buffer at every copy and is seen in
// the live window images; the run under test is seen as a display would
// show it, from the reported changes alone.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "password/calc_passnum.h"
#include "platform/ddraw/ddraw.h"
#include "platform/runtime/random.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

struct Frame {
  uint64_t at = 0;  // virtual ms of the Present
  uint64_t hash = 0;
};

// The library's hash of the bytes: one fast pass even in a debug build,
// where a loop over the pixels here would cost more than the frame itself.
uint64_t Hash(const gdi::Image& image) {
  return std::hash<std::string_view>{}(std::string_view(
      reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size() * sizeof(gdi::Pixel)));
}

// Where two screens differ first, or empty when they do not.
std::string FirstDifference(const gdi::Image& got, const gdi::Image& want) {
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (got.At(x, y) != want.At(x, y)) {
        std::ostringstream out;
        out << "pixel " << x << "," << y << " shows " << std::hex << got.At(x, y) << " not "
            << want.At(x, y);
        return out.str();
      }
  return {};
}

struct RunCase {
  const char* name;
  int width, height;
  bool force640;  // a centred 640 x 480 drawing
  friend void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }
};

// The logo and the splash, the first scene, four changes by keypad star, 106
// (logo and wipe each), a key that opens the prompt over the saver, a wrong
// password and its notice, a lost surface mid-scene, mouse moves that open
// the prompt again (the first move after the notice is ignored), the right
// password.
const char* const kScript =
    "26000 key 106\n31000 key 106\n36000 key 106\n41000 key 106\n46000 key 106\n"
    "50000 key 65\n51000 type wrong\n52000 key 13\n54000 key 13\n"
    "58000 move 120 120\n58100 move 220 220\n58200 move 320 320\n60000 type secret\n"
    "61000 key 13\n";

struct SaverRun {
  std::vector<Frame> frames;
  std::string firstStale;  // a present whose screen differs from the live images
  int exitCode = -1;
};

SaverRun RunSaver(const RunCase& c, bool changesOnly) {
  dd::SetCopyChangesOnly(changesOnly);
  SaverRun run;
  gdi::Image live, shown;  // kept from present to present
  {
    Harness h(c.width, c.height);
    h.Install();
    h.Start();
    h.SetSetting("PWProtected", "1");
    h.SetSetting("Password", std::to_string(CalcPassnum("secret")));
    h.SetSetting("Force800x600", c.force640 ? "1" : "0");
    auto& backend = h.Backend();
    // A present that shows nothing anew leaves the screen as it was. The
    // reference keeps every image in its own memory; the run under test has
    // the saver window's image live in the modelled window surface.
    backend.ModelPresentation([&](bool changed) {
      if (!changed && !run.frames.empty()) {
        run.frames.push_back({backend.Now(), run.frames.back().hash});
        return;
      }
      backend.ComposeScreenInto(live);
      if (!changesOnly) {
        run.frames.push_back({backend.Now(), Hash(live)});
        return;
      }
      backend.PresentedScreenInto(shown);
      if (run.firstStale.empty() && shown.pixels != live.pixels) {
        run.firstStale = "at " + std::to_string(backend.Now()) + " ms: " + FirstDifference(shown, live);
      }
      run.frames.push_back({backend.Now(), Hash(shown)});
    }, /*lending=*/changesOnly);
    // The program seeds from the wall clock; both runs must draw the same.
    h.At(1000, [] { rt::Randomize(7); });
    h.At(56000, [] { dd::Faults::LoseAllSurfaces(); });
    const auto errors = backend.ParseScript(kScript);
    EXPECT_TRUE(errors.empty());
    run.exitCode = h.Run("/s");
  }
  dd::SetCopyChangesOnly(true);
  return run;
}

class FrameCopyTest : public testing::TestWithParam<RunCase> {};

TEST_P(FrameCopyTest, EveryPresentedScreenMatchesWholeCopies) {
  const SaverRun want = RunSaver(GetParam(), false);
  const SaverRun got = RunSaver(GetParam(), true);
  EXPECT_EQ(want.exitCode, 0);
  EXPECT_EQ(got.exitCode, 0);
  EXPECT_EQ(got.firstStale, "");
  size_t screens = 0;
  for (size_t i = 1; i < want.frames.size(); ++i) screens += want.frames[i].hash != want.frames[i - 1].hash;
  EXPECT_GT(screens, 500u) << "the run should have shown many different screens";
  ASSERT_EQ(got.frames.size(), want.frames.size());
  for (size_t i = 0; i < want.frames.size(); ++i) {
    ASSERT_EQ(got.frames[i].at, want.frames[i].at) << "present " << i;
    ASSERT_EQ(got.frames[i].hash, want.frames[i].hash)
        << "present " << i << " at " << want.frames[i].at << " ms differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameCopyTest,
                         testing::Values(RunCase{"full", 800, 600, false},
                                         RunCase{"odd_size", 1000, 700, false},
                                         RunCase{"centred", 1024, 768, true}),
                         [](const testing::TestParamInfo<RunCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kv::test
