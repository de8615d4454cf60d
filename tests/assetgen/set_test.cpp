// The generated install set as the saver will find it on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "tests/assetgen/file_read.h"
#include "tools/soundcheck/sound_measure.h"
#include "tools/assetgen/scene1_layout.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;
using scene1::Spot;

const std::string kSet = KV_INSTALLSET_DIR;

Canvas LoadBmp(const std::string& name) {
  auto c = test::ReadBmp(test::ReadBytes(kSet + "/" + name));
  if (!c) ADD_FAILURE() << name << " is missing or not a readable bitmap";
  return c ? *c : Canvas();
}

const Spot kScene1Sheets[] = {scene1::kRFlame,     scene1::kLFlame,  scene1::kRTorch,
                              scene1::kLTorch,     scene1::kSky1,    scene1::kSky2,
                              scene1::kLava1,      scene1::kLava2,   scene1::kLeftSouls,
                              scene1::kRightSouls, scene1::kPortal,  scene1::kRunner};

Canvas Cell(const Canvas& sheet, const Spot& s, int k) {
  return sheet.Crop((k % s.cols) * s.cell_w, (k / s.cols) * s.cell_h, s.cell_w, s.cell_h);
}

TEST(InstallSet, EveryFileIsThereUnderItsExactName) {
  const char* names[] = {
      "Kravex1.BMP", "Kravex2.BMP", "Kravex3.BMP", "Kravex4.BMP", "Kravex5.BMP",
      "RFlame.BMP", "LFlame.BMP", "RTorch.BMP", "LTorch.BMP", "sky1.BMP", "sky2.BMP",
      "lava1.BMP", "lava2.BMP", "lftsouls.BMP", "righsoul.BMP", "portal.BMP", "runner.BMP",
      "zombies.bmp", "r7n3sky.bmp", "r7n3lp.bmp", "r7n3rp.bmp", "Sc3torch.bmp", "sc4_1.bmp",
      "sc4_2.bmp", "sc5_1.bmp", "sc5_2.bmp", "sc5_3.bmp", "readme.wri",
      "clink.wav", "thunder.wav", "sc1back.wav", "zombmoan.wav", "sc3back.wav", "sc5back.wav",
      "telenear.wav", "telefar.wav", "clunk.wav", "zombslap.wav", "chicken.wav", "gun1.wav",
      "gun2.wav", "gate.wav", "alarm.wav"};
  for (const char* n : names) EXPECT_TRUE(fs::is_regular_file(kSet + "/" + n)) << n;
}

TEST(InstallSet, BackdropsHaveTheSizesTheWipeReads) {
  const std::pair<const char*, int> sizes[] = {
      {"Kravex1.BMP", 640}, {"Kravex2.BMP", 512}, {"Kravex3.BMP", 512}, {"Kravex4.BMP", 512},
      {"Kravex5.BMP", 512}};
  for (auto [name, w] : sizes) {
    Canvas c = LoadBmp(name);
    EXPECT_EQ(c.Width(), w) << name;
    EXPECT_EQ(c.Height(), w * 3 / 4) << name;
  }
}

TEST(InstallSet, SceneOneSheetsHoldTheirGrids) {
  for (const Spot& s : kScene1Sheets) {
    Canvas c = LoadBmp(s.file);
    EXPECT_EQ(c.Width(), s.cols * s.cell_w) << s.file;
    EXPECT_EQ(c.Height(), s.rows * s.cell_h) << s.file;
  }
}

// Pure black is the key of these sheets: the background must be exactly
// black and the figures clearly not; the lightning has no dim fringe.
TEST(InstallSet, KeyedSheetsAreFiguresOnPureBlack) {
  for (const Spot& s : {scene1::kSky1, scene1::kSky2, scene1::kRunner}) {
    Canvas sheet = LoadBmp(s.file);
    for (int k = 0; k < s.cols * s.rows; ++k) {
      Canvas cell = Cell(sheet, s, k);
      int lit = 0, dim = 0, border = 0;
      for (int y = 0; y < cell.Height(); ++y)
        for (int x = 0; x < cell.Width(); ++x) {
          Pixel p = cell.Get(x, y);
          if (p == 0) continue;
          ++lit;
          if (Luma(p) < 60) ++dim;
          if (x == 0 || y == 0 || x == cell.Width() - 1 || y == cell.Height() - 1) ++border;
        }
      EXPECT_GT(lit, 200) << s.file << " cell " << k;
      EXPECT_LT(lit, cell.Width() * cell.Height() / 2) << s.file << " cell " << k;
      if (s.file == scene1::kRunner.file) {
        EXPECT_EQ(border, 0) << "runner cell " << k << " touches its border";
      } else {
        EXPECT_EQ(dim, 0) << s.file << ": dark pixels would halo the bolt";
      }
    }
  }
}

TEST(InstallSet, OpaqueSheetsBlendIntoTheBackdropAtTheirEdges) {
  Canvas back = LoadBmp("Kravex1.BMP");
  for (const Spot& s : kScene1Sheets) {
    if (s.keyed) continue;
    Canvas sheet = LoadBmp(s.file);
    int worst = 0;
    for (int k = 0; k < s.cols * s.rows; ++k) {
      Canvas cell = Cell(sheet, s, k);
      for (int y = 0; y < s.cell_h; ++y)
        for (int x = 0; x < s.cell_w; ++x) {
          if (x != 0 && y != 0 && x != s.cell_w - 1 && y != s.cell_h - 1) continue;
          Pixel b = back.Get(static_cast<int>(std::floor((s.x + x + 0.5) * 0.8)),
                             static_cast<int>(std::floor((s.y + y + 0.5) * 0.8)));
          Pixel p = cell.Get(x, y);
          worst = std::max({worst, std::abs(R(p) - R(b)), std::abs(G(p) - G(b)),
                            std::abs(B(p) - B(b))});
        }
    }
    EXPECT_LE(worst, 8) << s.file;
  }
}

TEST(InstallSet, AnimatedSheetsChangeFromFrameToFrame) {
  for (const Spot& s : kScene1Sheets) {
    int frames = s.cols * s.rows;
    if (frames < 2) continue;
    Canvas sheet = LoadBmp(s.file);
    int first = s.file == scene1::kLava1.file ? 1 : 0;  // lava frame 0 is the calm pit
    for (int k = first; k + 1 < frames; ++k)
      EXPECT_NE(Cell(sheet, s, k).image().pixels, Cell(sheet, s, k + 1).image().pixels)
          << s.file << " frames " << k << " and " << k + 1;
  }
}

TEST(InstallSet, LavaRestsOnTheCalmPitOfTheBackdrop) {
  Canvas back = LoadBmp("Kravex1.BMP");
  Canvas calm = Cell(LoadBmp("lava1.BMP"), scene1::kLava1, 0);
  const Spot& s = scene1::kLava1;
  int differ = 0;
  for (int y = 0; y < s.cell_h; ++y)
    for (int x = 0; x < s.cell_w; ++x)
      differ += calm.Get(x, y) != back.Get(static_cast<int>(std::floor((s.x + x + 0.5) * 0.8)),
                                           static_cast<int>(std::floor((s.y + y + 0.5) * 0.8)));
  EXPECT_EQ(differ, 0);
  // ...and a burst really rises above it at its height.
  Canvas peak = Cell(LoadBmp("lava1.BMP"), s, 9);
  EXPECT_NE(peak.image().pixels, calm.image().pixels);
}

struct SoundCase {
  const char* name;
  bool loop;
};

const SoundCase kSounds[] = {
    {"clink.wav", false},   {"thunder.wav", false}, {"sc1back.wav", true},
    {"zombmoan.wav", true}, {"sc3back.wav", true},  {"sc5back.wav", true},
    {"telenear.wav", false}, {"telefar.wav", false}, {"clunk.wav", false},
    {"zombslap.wav", false}, {"chicken.wav", false}, {"gun1.wav", false},
    {"gun2.wav", false},    {"gate.wav", true},     {"alarm.wav", false}};

TEST(InstallSet, SoundsArePcmAudibleWithHeadroomAndOfSensibleLength) {
  for (const SoundCase& c : kSounds) {
    auto pcm = test::ReadWav(test::ReadBytes(kSet + "/" + c.name));
    ASSERT_TRUE(pcm) << c.name;
    EXPECT_TRUE(pcm->rate == 22050 || pcm->rate == 44100) << c.name;
    EXPECT_EQ(pcm->bits, 16) << c.name;
    double seconds = static_cast<double>(pcm->samples.size()) / pcm->channels / pcm->rate;
    int peak = 0;
    double sum = 0;
    for (int16_t s : pcm->samples) peak = std::max(peak, std::abs(int{s})), sum += double(s) * s;
    double rms = std::sqrt(sum / pcm->samples.size());
    // Mastered for the mix: the loudest, scene 1's thunder and shots, peak
    // near -10 dBFS, the quietest about 8 dB under them.
    EXPECT_LT(peak, 12000) << c.name << " leaves the mix no headroom";
    EXPECT_GT(peak, 1500) << c.name << " is too quiet";
    EXPECT_GT(rms, 100) << c.name << " is nearly silent";
    if (c.loop) {
      EXPECT_GE(seconds, 4.0) << c.name;
      EXPECT_LE(seconds, 12.0) << c.name;
    } else {
      EXPECT_GE(seconds, 0.1) << c.name;
      EXPECT_LE(seconds, 5.0) << c.name;
    }
  }
}

// A loop plays its last sample and then its first again: that step must be
// no bigger than the steps the sound makes anyway.
TEST(InstallSet, LoopsJoinWithoutAJump) {
  for (const SoundCase& c : kSounds) {
    if (!c.loop) continue;
    auto pcm = test::ReadWav(test::ReadBytes(kSet + "/" + c.name));
    ASSERT_TRUE(pcm) << c.name;
    const std::vector<int16_t>& s = pcm->samples;
    int ch = pcm->channels;
    std::vector<int> steps;
    for (size_t i = ch; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - ch]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    int typical = steps[steps.size() * 99 / 100];
    for (int k = 0; k < ch; ++k)
      EXPECT_LE(std::abs(s[s.size() - ch + k] - s[k]), typical * 2 + 16) << c.name;
  }
}

// Every wave starts from and ends at zero, and a loop joins its last sample
// to its first: no start, natural end or loop point of a wave clicks.
TEST(InstallSet, SoundsStartEndAndLoopWithoutAClick) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.name);
    soundcheck::Pcm pcm;
    ASSERT_TRUE(soundcheck::ReadWav(kSet + "/" + c.name, &pcm));
    // A loop starts where it crosses zero: within a step of it, under -54 dBFS.
    EXPECT_LE(std::abs(pcm.samples.front()), soundcheck::kClickMinStep);
    EXPECT_LE(std::abs(pcm.samples.back()), soundcheck::kClickMinStep);
    EXPECT_TRUE(soundcheck::FindClicks(pcm).empty());
    if (c.loop) {
      EXPECT_TRUE(soundcheck::FindClicks(pcm, soundcheck::Edges::Loop).empty());
    }
  }
}

// The loudest realistic moment, a scene's loop with its two loudest one-shots
// (the scene's own, the gate of its wipe, the volume click, a sound counted
// once for each buffer it plays from) each at its peak at once, comes near
// -1 dBFS: the sounds are as loud as that moment allows.
TEST(InstallSet, LoudestMomentOfEachScenePeaksNearMinusOneDbfs) {
  auto peak = [](const char* name) {
    soundcheck::Pcm pcm;
    EXPECT_TRUE(soundcheck::ReadWav(kSet + "/" + name, &pcm)) << name;
    return std::pow(10.0, soundcheck::PeakDbfs(pcm) / 20);
  };
  struct Scene {
    const char* loop;
    std::vector<const char*> shots;
  };
  const Scene scenes[] = {
      {"sc1back.wav", {"thunder.wav", "thunder.wav", "telenear.wav", "telefar.wav", "gun1.wav",
                       "gun2.wav", "gate.wav", "clink.wav"}},
      {"zombmoan.wav", {"zombslap.wav", "zombslap.wav", "chicken.wav", "gate.wav", "clink.wav"}},
      {"sc3back.wav", {"alarm.wav", "gate.wav", "clink.wav"}},
      {"sc5back.wav", {"gate.wav", "clink.wav"}}};
  double loudest = 0;
  for (const Scene& s : scenes) {
    std::vector<double> shots;
    for (const char* name : s.shots) shots.push_back(peak(name));
    std::sort(shots.rbegin(), shots.rend());
    const double moment = peak(s.loop) + shots[0] + shots[1];
    EXPECT_LE(20 * std::log10(moment), -1.0) << s.loop;
    loudest = std::max(loudest, moment);
  }
  EXPECT_GE(20 * std::log10(loudest), -1.5);
}

TEST(InstallSet, ReadmeExplainsKeysSettingsAndPassword) {
  std::vector<uint8_t> b = test::ReadBytes(kSet + "/readme.wri");
  std::string text(b.begin(), b.end());
  for (const char* needle : {"Keypad minus", "Keypad plus", "Keypad star", "Set Password...",
                             "Minutes Between Scene Changes", "Background Noises", "kravexsaver /c"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
}

// The build's own run made the install set and the carried pictures' source;
// a second run here, into another place at another time, must write the same
// bytes.
std::map<std::string, std::vector<uint8_t>> FilesIn(const fs::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = test::ReadBytes(e.path().string());
  return files;
}

TEST(Assetgen, TwoRunsWriteIdenticalBytes) {
  fs::path dir = fs::temp_directory_path() / ("assetgen_twice_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path res = dir.string() + ".cpp";
  std::string cmd = std::string("'") + KV_ASSETGEN + "' --install-set '" + dir.string() + "' && '" +
                    KV_ASSETGEN + "' --resources-cpp '" + res.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const auto first = FilesIn(kSet), second = FilesIn(dir);
  EXPECT_GT(first.size(), 40u);
  for (const auto& [name, bytes] : first)
    EXPECT_TRUE(second.count(name) && second.at(name) == bytes) << name << " differs";
  for (const auto& [name, bytes] : second) EXPECT_TRUE(first.count(name)) << name << " is new";
  const std::vector<uint8_t> builtRes = test::ReadBytes(KV_RESOURCES_CPP);
  EXPECT_FALSE(builtRes.empty());
  EXPECT_TRUE(test::ReadBytes(res.string()) == builtRes) << "the carried pictures' source differs";
  fs::remove_all(dir);
  fs::remove(res);
}

}  // namespace
}  // namespace assetgen
