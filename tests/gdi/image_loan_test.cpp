// An image living in lent memory behaves as one with its own pixels: copies
// own theirs, and it keeps its pixels when the memory goes back.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/image.h"

namespace kv::gdi {
namespace {

TEST(ImageLoan, AnImageInLentMemoryDrawsThereAndKeepsItsPixelsWhenItGoesBack) {
  // Filled with 0xDEAD so Borrow is seen to overwrite every cell with the image's pixels.
  std::vector<Pixel> memory(6, 0xDEAD);
  Image image(3, 2, 0x111111);
  image.At(2, 1) = 0x222222;
  // The loan is shared so the test keeps a handle to it after Borrow.
  auto loan = std::make_shared<PixelLoan>(memory.data(), memory.size());
  // The sizes match (6 cells for 3x2), so the image moves into the lent memory, top row first.
  image.Borrow(loan);
  ASSERT_TRUE(image.LivesIn(*loan));
  EXPECT_EQ(memory, (std::vector<Pixel>{0x111111, 0x111111, 0x111111, 0x111111, 0x111111, 0x222222}));
  EXPECT_TRUE(image.pixels.empty()) << "its own pixels are freed";

  image.At(0, 0) = 0x333333;
  EXPECT_EQ(memory[0], 0x333333u) << "drawn where it lives";

  // A copy gets its own pixel vector, so later writes to the original do not reach it.
  const Image copy = image;
  image.At(1, 0) = 0x444444;
  EXPECT_EQ(copy.At(1, 0), 0x111111u) << "a copy owns its pixels";
  EXPECT_EQ(copy.pixels.size(), 6u);

  // A moved image keeps living in the loan.
  Image moved = std::move(image);
  EXPECT_TRUE(moved.LivesIn(*loan));
  // After Return the image keeps its last pixels even though the memory is then cleared.
  loan->Return();
  memory.assign(6, 0);
  EXPECT_EQ(moved.At(0, 0), 0x333333u);
  EXPECT_EQ(moved.At(1, 0), 0x444444u);
  EXPECT_EQ(moved.At(2, 1), 0x222222u);
  moved.At(1, 1) = 0x555555;
  // Cell 4 is (1,1) in a 3-wide row-major layout; the write there stays in the image.
  EXPECT_EQ(memory[4], 0u) << "memory given back is never touched again";
}

// Five cells cannot hold 3x2, so Borrow leaves the image and the memory as they were.
TEST(ImageLoan, MemoryOfAnotherSizeIsNotTaken) {
  std::vector<Pixel> memory(5, 0);
  Image image(3, 2, 0x111111);
  auto loan = std::make_shared<PixelLoan>(memory.data(), memory.size());
  image.Borrow(loan);
  EXPECT_FALSE(image.LivesIn(*loan));
  EXPECT_EQ(image.pixels.size(), 6u);
  EXPECT_EQ(memory, std::vector<Pixel>(5, 0));
}

TEST(ImageLoan, TheFirstWriteAfterTheDisplayReadsLetsItFinishOnce) {
  std::vector<Pixel> memory(6, 0);
  Image image(3, 2, 0x111111);
  auto loan = std::make_shared<PixelLoan>(memory.data(), memory.size());
  image.Borrow(loan);
  int settled = 0;
  auto settle = [](void* count) { ++*static_cast<int*>(count); };
  // Reading registers a callback and its argument; the tests expect it to run on the next write
  // and not on reads.
  loan->Reading(settle, &settled);
  // A const reference picks the const At, which counts as a read.
  const Image& reader = image;
  EXPECT_EQ(reader.At(1, 1), 0x111111u);
  EXPECT_EQ(settled, 0) << "reading does not wait";
  // Row is used for writing here, and that write runs the callback.
  image.Row(1)[2] = 0x222222;
  EXPECT_EQ(settled, 1);
  image.At(0, 0) = 0x333333;
  EXPECT_EQ(settled, 1) << "only the first write waits";

  loan->Reading(settle, &settled);
  // After Return the pending callback is not run.
  loan->Return();
  image.At(0, 0) = 0x444444;
  EXPECT_EQ(settled, 1) << "memory given back is no longer read";
  // Reading on a returned loan registers nothing that a later write runs.
  loan->Reading(settle, &settled);
  image.At(0, 0) = 0x555555;
  EXPECT_EQ(settled, 1);
}

TEST(ImageLoan, KeptMemoryStaysTheImagesWhenItGoesBackAndGoesWithIt) {
  // The vector is owned through shared_ptr; the weak_ptr shows when its last owner goes.
  auto memory = std::make_shared<std::vector<Pixel>>(6, 0);
  std::weak_ptr<std::vector<Pixel>> watch = memory;
  Pixel* at = memory->data();
  {
    Image image(3, 2, 0x111111);
    // The third argument hands the loan a share of the vector to keep.
    auto loan = std::make_shared<PixelLoan>(at, 6, std::move(memory));
    image.Borrow(loan);
    // Even after Return and dropping the loan, the image still holds the vector, so it is not
    // copied.
    loan->Return();
    loan.reset();
    const Image& reader = image;
    EXPECT_EQ(reader.Data(), at) << "no copy";
    image.At(2, 1) = 0x222222;
    EXPECT_EQ(at[5], 0x222222u) << "it draws where it lives";
    EXPECT_FALSE(watch.expired()) << "the memory lives as long as the image";
  }
  EXPECT_TRUE(watch.expired()) << "and goes with it";
}

// A frame-sized image gives its own pages back as it moves: every pixel must
// still arrive, across steps and unaligned page edges.
TEST(ImageLoan, AFrameSizedImageArrivesWholeWhenItMovesIn) {
  // 1001 x 333 is 333,333 pixels; the odd width keeps rows and page edges out of step.
  constexpr int kW = 1001, kH = 333;
  Image image(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) image.At(x, y) = static_cast<Pixel>(y * kW + x) * 2654435761u;
  std::vector<Pixel> memory(static_cast<size_t>(kW) * kH, 0);
  image.Borrow(std::make_shared<PixelLoan>(memory.data(), memory.size()));
  for (size_t i = 0; i < memory.size(); ++i)
    ASSERT_EQ(memory[i], static_cast<Pixel>(i) * 2654435761u) << "pixel " << i;
}

// A second image joins one in lent memory: it draws there too, and before
// the first image draws there it takes its pixels with it.
TEST(ImageJoin, AGuestLivesInTheHostsMemoryUntilTheHostDrawsThere) {
  std::vector<Pixel> memory(6, 0);
  Image host(3, 2, 0x111111);
  host.Borrow(std::make_shared<PixelLoan>(memory.data(), memory.size()));
  Image guest(3, 2, 0x111111);
  // Joining puts the guest in the host's lent memory, which keeps the host's pixels.
  ASSERT_TRUE(guest.Join(host));
  EXPECT_TRUE(guest.pixels.empty()) << "its own pixels are freed";
  EXPECT_TRUE(guest.SharesWith(host));
  guest.At(1, 0) = 0x222222;
  EXPECT_EQ(memory[1], 0x222222u) << "the guest draws where the host lives";
  // as_const reads the host without counting as a host write, which would send the guest away.
  EXPECT_EQ(std::as_const(host).At(1, 0), 0x222222u);

  Image moved = std::move(guest);
  EXPECT_TRUE(moved.SharesWith(host)) << "a moved guest goes on following";
  // A non-const At on the host is a write, which moves the guest out first.
  host.At(0, 0) = 0x333333;
  EXPECT_FALSE(moved.SharesWith(host)) << "the host's first write sends the guest away";
  // The guest leaves with what it last saw: 0x111111 at (0,0), not the host's new 0x333333.
  EXPECT_EQ(moved.At(0, 0), 0x111111u) << "with the pixels it had";
  EXPECT_EQ(moved.At(1, 0), 0x222222u);
  EXPECT_EQ(moved.pixels.size(), 6u);
  EXPECT_EQ(memory[0], 0x333333u);
  moved.At(2, 1) = 0x444444;
  // Cell 5 is (2,1) and keeps the host's 0x111111.
  EXPECT_EQ(memory[5], 0x111111u) << "and draws in its own from then on";
}

TEST(ImageJoin, OnlyOneGuestOfTheSameSizeInLentMemory) {
  std::vector<Pixel> memory(6, 0);
  // other is 2x3: the same count of pixels as 3x2 but a different shape.
  Image host(3, 2), plain(3, 2), other(2, 3), guest(3, 2), second(3, 2);
  EXPECT_FALSE(guest.Join(plain)) << "a host with its own pixels";
  host.Borrow(std::make_shared<PixelLoan>(memory.data(), memory.size()));
  EXPECT_FALSE(other.Join(host)) << "another size";
  EXPECT_FALSE(host.Join(host));
  ASSERT_TRUE(guest.Join(host));
  // Joining a host you already share with returns true again.
  EXPECT_TRUE(guest.Join(host)) << "joining again changes nothing";
  // CanJoin answers without joining.
  EXPECT_FALSE(second.CanJoin(host));
  EXPECT_FALSE(second.Join(host)) << "a second guest";
  // An image that hosts a guest cannot join its own guest.
  EXPECT_FALSE(host.Join(guest)) << "the host of a guest";
  // A refused guest keeps its own six pixels.
  EXPECT_EQ(second.pixels.size(), 6u);
}

TEST(ImageJoin, AGuestThatGoesOrMemoryGivenBackLeaveBothConsistent) {
  std::vector<Pixel> memory(6, 0);
  Image host(3, 2, 0x111111);
  auto loan = std::make_shared<PixelLoan>(memory.data(), memory.size());
  host.Borrow(loan);
  {
    Image guest(3, 2, 0x111111);
    ASSERT_TRUE(guest.Join(host));
  }
  host.At(0, 0) = 0x222222;  // no guest left to send away
  EXPECT_EQ(memory[0], 0x222222u);

  Image guest(3, 2);
  ASSERT_TRUE(guest.Join(host));
  // After Return both images share one copy of what the memory held, including 0x222222 at (0,0).
  loan->Return();
  memory.assign(6, 0);
  guest.At(1, 1) = 0x333333;
  EXPECT_EQ(std::as_const(host).At(1, 1), 0x333333u) << "both live in the returned copy";
  EXPECT_EQ(guest.At(0, 0), 0x222222u);
  EXPECT_EQ(memory, std::vector<Pixel>(6, 0));
}

// An image made in memory of its own (a surface's, before it is first
// shown) holds what the memory holds, and lets the memory go when it joins.
TEST(ImageJoin, AnImageLivingInItsOwnMemoryLetsItGoWhenItJoins) {
  auto own = std::make_shared<std::vector<Pixel>>(6, 0x111111);
  std::weak_ptr<std::vector<Pixel>> watch = own;
  // LivingIn makes an image that already lives in the loan and takes the memory's contents as its
  // pixels.
  Image image = Image::LivingIn(3, 2, std::make_shared<PixelLoan>(own->data(), 6, own));
  // From here only the loan keeps the vector alive.
  own.reset();
  EXPECT_TRUE(image.pixels.empty());
  image.At(2, 1) = 0x222222;
  EXPECT_EQ((*watch.lock())[5], 0x222222u);
  // Six cells for a 2x2 image is a size mismatch, so the image gets four black pixels of its own.
  EXPECT_EQ(Image::LivingIn(2, 2, std::make_shared<PixelLoan>(nullptr, 6)).pixels,
            std::vector<Pixel>(4, 0))
      << "memory of another size: black pixels of its own";

  std::vector<Pixel> memory(6, 0);
  Image host(3, 2, 0x111111);
  host.At(2, 1) = 0x222222;
  host.Borrow(std::make_shared<PixelLoan>(memory.data(), memory.size()));
  ASSERT_TRUE(image.CanJoin(host));
  ASSERT_TRUE(image.Join(host));
  // Joining drops the image's own loan, which held the last share of the vector.
  EXPECT_TRUE(watch.expired()) << "its memory went";
  // After the join the image reads the host's pixels.
  EXPECT_EQ(image.At(2, 1), 0x222222u);
}

}  // namespace
}  // namespace kv::gdi
