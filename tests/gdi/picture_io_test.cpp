/*
 * Tests loading bitmap pictures from files and memory, and saving 24-bit ones, against bytes built
 * by the fixture. LoadError and MemoryError turn a thrown rt::RuntimeError into its number and
 * return 0 on success, so each case compares one code. The cases cover pixel order, path
 * separators, broken and oversized input, special files that could block, memory used when a
 * header claims rows that are not there, and saved files loading back the same.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/runtime/errors.h"
#include "tests/gdi/bmp_fixture.h"

namespace kv::gdi {
namespace {

using test::Bytes;

// Returns 0 when loading succeeds; any other exception passes through.
int32_t LoadError(const std::string& path) {
  try {
    LoadPictureFile(path);
  } catch (const rt::RuntimeError& e) {
    return e.Number();
  }
  return 0;
}

int32_t MemoryError(const Bytes& b) {
  try {
    LoadPictureMemory(b.data(), b.size());
  } catch (const rt::RuntimeError& e) {
    return e.Number();
  }
  return 0;
}

// Six colours for a 3x2 picture, top row first.
const std::vector<uint32_t> kRgb3x2 = {0xFF0000, 0x00FF00, 0x0000FF,
                                       0x102030, 0xFFFFFF, 0x000000};

TEST(LoadPicture, MissingFileIsFileNotFound) {
  EXPECT_EQ(LoadError(test::TempPath("no_such_picture.bmp")), rt::kErrFileNotFound);
  // An empty path counts as a missing file.
  EXPECT_EQ(LoadError(""), rt::kErrFileNotFound);
}

TEST(LoadPicture, TwentyFourBitFileGivesItsPixels) {
  for (bool topDown : {false, true}) {
    // The same temporary file is overwritten on each pass.
    const std::string path = test::TempPath("rgb24.bmp");
    test::WriteFile(path, test::Bmp24(3, 2, kRgb3x2, topDown));
    const Picture pic = LoadPictureFile(path);
    ASSERT_EQ(pic->width, 3);
    ASSERT_EQ(pic->height, 2);
    // Bottom-up and top-down files must both load top row first.
    EXPECT_EQ(pic->pixels, std::vector<Pixel>(kRgb3x2.begin(), kRgb3x2.end())) << topDown;
  }
}

TEST(LoadPicture, BackslashesAreDirectorySeparators) {
  const std::string path = test::TempPath("slashed.bmp");
  test::WriteFile(path, test::Bmp24(3, 2, kRgb3x2));
  std::string windowsStyle = path;
  // Every forward slash becomes a backslash.
  std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
  EXPECT_EQ(LoadPictureFile(windowsStyle)->width, 3);
}

TEST(LoadPicture, PalettisedFileGivesItsColours) {
  // The first row 3,2,1,0,3 maps through the palette to FF00FF, C0C0C0, 808000, 0, FF00FF.
  const Bytes bmp = test::Bmp8(5, 2, {0x000000, 0x808000, 0xC0C0C0, 0xFF00FF},
                               {3, 2, 1, 0, 3, 0, 0, 2, 2, 1});
  const Picture pic = LoadPictureMemory(bmp.data(), bmp.size());
  ASSERT_EQ(pic->width, 5);
  EXPECT_EQ(pic->pixels, (std::vector<Pixel>{0xFF00FF, 0xC0C0C0, 0x808000, 0, 0xFF00FF, 0, 0,
                                             0xC0C0C0, 0xC0C0C0, 0x808000}));
}

TEST(LoadPicture, BrokenBytesAreAnInvalidPicture) {
  const Bytes good = test::Bmp24(3, 2, kRgb3x2);
  // 3 pixels at 3 bytes is 9 padded to 12 a row, so 24 data bytes; cutting 8 loses part of one
  // row.
  Bytes truncated(good.begin(), good.end() - 8);
  // 30 bytes stop inside the 40-byte info header that starts at 14.
  Bytes headerOnly(good.begin(), good.begin() + 30);
  Bytes garbage = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  Bytes text(std::begin("not a picture at all, just words"), std::end("not a picture at all, just words"));
  Bytes huge = good;
  // The width field is at offset 18, just after the 14-byte file header and the 4-byte header
  // size.
  huge[18] = 0x00, huge[19] = 0x00, huge[20] = 0x01, huge[21] = 0x00;  // 65536 wide
  Bytes negativeWidth = good;
  // Setting the top byte of the width to 0xFF makes it negative.
  negativeWidth[21] = 0xFF;
  for (const Bytes* b : {&truncated, &headerOnly, &garbage, &text, &huge, &negativeWidth}) {
    EXPECT_EQ(MemoryError(*b), rt::kErrInvalidPicture) << b->size();
  }
  // An empty buffer is an invalid picture as well.
  EXPECT_EQ(MemoryError(Bytes{}), rt::kErrInvalidPicture);
}

TEST(LoadPicture, TruncatedOrGarbageFileIsAnInvalidPicture) {
  const Bytes good = test::Bmp8(4, 4, {0, 0xFFFFFF}, Bytes(16, 1));
  const std::string cut = test::TempPath("cut.bmp"), junk = test::TempPath("junk.bmp");
  // The last 5 bytes of the 16 index bytes are dropped.
  test::WriteFile(cut, Bytes(good.begin(), good.begin() + static_cast<long>(good.size()) - 5));
  test::WriteFile(junk, Bytes(300, 0x5A));
  EXPECT_EQ(LoadError(cut), rt::kErrInvalidPicture);
  EXPECT_EQ(LoadError(junk), rt::kErrInvalidPicture);
  // A directory is refused as an invalid picture, not as a missing file.
  EXPECT_EQ(LoadError(std::filesystem::temp_directory_path().string()), rt::kErrInvalidPicture);
}

// Files that are not pictures on disk: nothing may wait for a writer or read
// a device that never ends.
TEST(LoadPicture, SpecialFilesAreRefusedAtOnce) {
  const std::string fifo = test::TempPath("fifo.bmp");
  std::filesystem::remove(fifo);
  // A FIFO with no writer, where a plain open for reading would wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string toFifo = test::TempPath("to_fifo.bmp"), toZero = test::TempPath("to_zero.bmp"),
                    dangling = test::TempPath("dangling.bmp");
  // Symlinks to the FIFO, to /dev/zero and to a file that does not exist.
  for (const auto& [link, target] : {std::pair{toFifo, fifo}, std::pair{toZero, std::string("/dev/zero")},
                                     std::pair{dangling, test::TempPath("gone.bmp")}}) {
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
  }
  struct Case {
    std::string path;
    int32_t error;
  };
  for (const Case& c : {Case{fifo, rt::kErrInvalidPicture}, Case{toFifo, rt::kErrInvalidPicture},
                        Case{toZero, rt::kErrInvalidPicture}, Case{"/dev/zero", rt::kErrInvalidPicture},
                        Case{dangling, rt::kErrFileNotFound}}) {
    // Run on its own thread so a stuck load can be timed out instead of hanging the test.
    auto load = std::async(std::launch::async, [&] { return LoadError(c.path); });
    if (load.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << " still loading";
      // Let a reader stuck on the FIFO go.
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
    // get waits for the load, which the writer's open above lets finish.
    EXPECT_EQ(load.get(), c.error) << c.path;
  }
}

// How much the peak memory of a child process grows while it loads the
// bytes, in MiB; negative when the load did not end in error 481 or the
// child failed.
long PeakGrowthMiBOfLoading(const Bytes& bytes) {
  // Forking keeps the child's peak memory apart from the test process.
  const pid_t pid = ::fork();
  if (pid == 0) {
    struct rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    const int32_t error = MemoryError(bytes);
    ::getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is in KiB on Linux, so dividing by 1024 gives MiB.
    const long grown = (after.ru_maxrss - before.ru_maxrss) / 1024;
    ::_exit(error != rt::kErrInvalidPicture ? 255 : static_cast<int>(std::min(grown, 254L)));
  }
  int status = 0;
  // -1 when the fork or wait failed, the child did not exit normally, or it reported 255.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
    return -1;
  return WEXITSTATUS(status);
}

// A file far shorter than the rows its header claims is refused before the
// decoder sees it: the decoder would first allocate and clear the whole
// picture (8192 x 8192 here, a quarter of a gigabyte) and only then find the
// rows missing.
TEST(LoadPicture, AFileShortOfItsRowsIsRefusedWithoutMemoryForThem) {
  Bytes claim = test::Bmp24(2, 2, {0, 0, 0, 0});
  // Writes 0x2000 = 8192 into the width at offset 18 and the height at offset 22.
  for (int at : {18, 22}) claim[at] = 0x00, claim[at + 1] = 0x20, claim[at + 2] = 0, claim[at + 3] = 0;
  // 154 bytes is 54 header bytes plus 100 of data, far short of 8192 rows of 24,576 bytes.
  claim.resize(154, 0x11);
  const long grown = PeakGrowthMiBOfLoading(claim);
  ASSERT_GE(grown, 0) << "not refused as an invalid picture";
  EXPECT_LT(grown, 32) << "MiB taken for a picture that is not there";
}

TEST(LoadPicture, FileLargerThanAnyPictureIsRefusedUnread) {
  // A whole small picture, then a hole past the largest picture's size.
  const std::string path = test::TempPath("oversized.bmp");
  test::WriteFile(path, test::Bmp24(3, 2, kRgb3x2));
  EXPECT_EQ(LoadError(path), 0);
  // The picture bytes stay valid, so only the size, 4 * kMaxPicturePixels plus 1 MiB, leads to
  // refusal.
  std::filesystem::resize_file(path, uintmax_t{4} * kMaxPicturePixels + (1 << 20));
  EXPECT_EQ(LoadError(path), rt::kErrInvalidPicture);
}

TEST(SaveBmp24, WhatIsSavedLoadsBackTheSame) {
  for (int w : {1, 2, 3, 4, 5}) {  // every row padding
    Image img(w, 3);
    // Masked to 24 bits because a 24-bit file stores no high byte.
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<Pixel>(i * 0x0A0B0C);
    for (auto& p : img.pixels) p &= 0xFFFFFF;
    const std::string path = test::TempPath("saved.bmp");
    ASSERT_TRUE(SaveBmp24(img, path));
    const Picture back = LoadPictureFile(path);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, img.pixels) << w;
    // 54 header bytes plus 3 padded rows; a width of 5 gives 15 padded to 16, so 102 bytes.
    EXPECT_EQ(test::ReadFile(path).size(), 54u + static_cast<size_t>((w * 3 + 3) / 4 * 4) * 3);
  }
}

TEST(SaveBmp24, UnwritablePathFails) {
  // The directory no_dir is never created, so the save must fail and return false.
  EXPECT_FALSE(SaveBmp24(Image(2, 2), test::TempPath("no_dir/x.bmp")));
}

}  // namespace
}  // namespace kv::gdi
