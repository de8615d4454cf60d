/*
 * Tests loading wave files that the fixture writes into its scratch directory. 16-bit stereo at
 * kMixRate comes back sample for sample, and other formats become interleaved stereo at the mix
 * rate. Backslashes in paths act as separators, a missing file or a directory raises a runtime
 * file error, and malformed files raise a negative sound error.
 */
#include "tests/dsound/ds_fixture.h"

namespace kv::ds::testing {
namespace {

class WaveLoadTest : public DSTest {};

TEST_F(WaveLoadTest, StereoAtTheMixRateLoadsUnchanged) {
  const std::vector<int16_t> samples = {1, -1, 300, -300, 32767, -32768};
  auto sound = LoadWave(File("s.wav", WavBytes(kMixRate, 2, 16, Samples16(samples))));
  EXPECT_EQ(sound->samples, samples);
}

TEST_F(WaveLoadTest, OtherFormatsAreConvertedToStereoAtTheMixRate) {
  // Bytes 0xF0 and 0x10 lie on either side of the 8-bit midpoint, alternating every 50 samples.
  std::string data(2205, '\0');  // 0.1 s of 8-bit mono at 22050 Hz, a square wave
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 100 < 50 ? 0xF0 : 0x10);
  auto sound = LoadWave(File("m8.wav", WavBytes(22050, 1, 8, data)));
  // 2205 frames at 22050 Hz become 4410 at the 44100 Hz mix rate; the tolerance allows for frames
  // lost or added at the ends.
  EXPECT_NEAR(sound->Frames(), 4410, 8);
  bool loud = false;
  for (int i = 0; i < sound->Frames(); ++i) {
    // A mono source is copied to both channels of every frame.
    EXPECT_EQ(sound->samples[2 * i], sound->samples[2 * i + 1]) << i;
    loud = loud || sound->samples[2 * i] > 20000;
  }
  EXPECT_TRUE(loud);
}

TEST_F(WaveLoadTest, BackslashesSeparateDirectories) {
  File("back.wav", WavBytes(kMixRate, 2, 16, Samples16({5, 6})));
  // Joins with a backslash instead of the platform separator; the file is the one written just
  // above.
  std::string path = dir.string() + "\\back.wav";
  EXPECT_EQ(Sound()->CreateSoundBufferFromFile(path)->Data()->samples, (std::vector<int16_t>{5, 6}));
}

TEST_F(WaveLoadTest, MissingFileIs53AndADirectoryIs75) {
  EXPECT_EQ(RaisedBy([&] { Sound()->CreateSoundBufferFromFile((dir / "nothere.wav").string()); }),
            rt::kErrFileNotFound);
  EXPECT_EQ(RaisedBy([&] { Sound()->CreateSoundBufferFromFile(dir.string()); }), rt::kErrPathFileAccess);
}

// Broken files fail with a sound error, never a crash or a partial sound.
TEST_F(WaveLoadTest, BrokenFilesRaiseASoundError) {
  // 400 samples make 800 bytes, or 200 stereo frames.
  const std::string pcm = Samples16(std::vector<int16_t>(400, 1000));
  std::string wrongTag = WavBytes(kMixRate, 2, 16, pcm);
  // Offset 8 is the WAVE tag, after "RIFF" and the 4-byte size.
  wrongTag.replace(8, 4, "WAVX");
  std::string badChannels = WavBytes(kMixRate, 0, 16, pcm);
  std::string hugeData = WavBytes(kMixRate, 2, 16, pcm);  // the RIFF size agrees, the data size does not
  // Offset 40 is the data chunk's size field, after the 20-byte format chunk and the "data" tag.
  hugeData.replace(40, 4, "\xF0\xFF\xFF\xFF");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"header only", WavBytes(kMixRate, 2, 16, "", static_cast<int64_t>(pcm.size()))},
      {"half the data", WavBytes(kMixRate, 2, 16, pcm.substr(0, pcm.size() / 2), static_cast<int64_t>(pcm.size()))},
      {"garbage", std::string("this is not a wave file at all, just words")},
      {"empty", std::string()},
      {"cut inside the header", WavBytes(kMixRate, 2, 16, pcm).substr(0, 30)},
      {"not a wave", wrongTag},
      {"no channels", badChannels},
      {"no data", WavBytes(kMixRate, 2, 16, "")},
      // Claims of gigabytes must not be allocated before the file is found short.
      {"4 GB claimed", WavBytes(kMixRate, 2, 16, pcm, 0xFF000010)},
      {"4 GB data chunk", hugeData},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same file name.
    const std::string path = File("broken.wav", c.bytes);
    const int32_t number = RaisedBy([&] { Sound()->CreateSoundBufferFromFile(path); });
    EXPECT_LT(number, 0) << c.name;
    // Either error is accepted, as long as one is raised and no sound is returned.
    EXPECT_TRUE(number == DSERR_BADFORMAT || number == DSERR_INVALIDPARAM) << c.name << " " << number;
  }
}

}  // namespace
}  // namespace kv::ds::testing
