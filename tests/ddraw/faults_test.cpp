/*
 * Exercises the fault switches of Faults: a lost surface fails every operation it takes part in
 * until Restore, a busy surface fails a counted number of operations, and creation calls raise a
 * chosen code. RaisedBy gives the code a call raised, or 0 when it completed, as the successful
 * calls here show. Faults::Reset clears switches that would otherwise keep firing, such as kAlways
 * or a creation failure given no count.
 */
#include "tests/ddraw/dd_fixture.h"

namespace kv::dd::testing {
namespace {

class FaultsTest : public DDTest {};

// The decimal numbers the program's reports show for these codes.
TEST_F(FaultsTest, ResultCodesAreTheNegativeNumbers) {
  EXPECT_EQ(DDERR_SURFACELOST, -2005532222);
  EXPECT_EQ(DDERR_SURFACEBUSY, -2005532242);
  EXPECT_EQ(DDERR_INVALIDPARAMS, -2147024809);
  EXPECT_EQ(DDERR_GENERIC, -2147467259);
}

// The lost surface fails as destination and as source, through Blt, BltFast and DrawPicture. Its
// untouched partner keeps all 16 of its pixels. Restore then clears all 16 pixels to 0 rather than
// keeping the numbered contents.
TEST_F(FaultsTest, LostSurfaceFailsUntilRestoredAndComesBackBlack) {
  auto lost = Numbered(4, 4);
  auto other = Filled(4, 4, 0x333333);
  Faults::SurfaceLost(*lost);
  EXPECT_TRUE(lost->IsLost());
  EXPECT_EQ(RaisedBy([&] { lost->Blt(0, 0, 4, 4, other, 0, 0, 4, 4, DDBLT_WAIT, nullptr); }), DDERR_SURFACELOST);
  EXPECT_EQ(RaisedBy([&] { other->Blt(0, 0, 4, 4, lost, 0, 0, 4, 4, DDBLT_WAIT, nullptr); }), DDERR_SURFACELOST);
  EXPECT_EQ(RaisedBy([&] { lost->BltFast(0, 0, other, 0, 0, 4, 4, DDBLTFAST_WAIT); }), DDERR_SURFACELOST);
  EXPECT_EQ(RaisedBy([&] { lost->DrawPicture(std::make_shared<gdi::Image>(1, 1)); }), DDERR_SURFACELOST);
  EXPECT_TRUE(lost->IsLost());  // failing does not heal it
  EXPECT_EQ(other->Pixels().pixels, std::vector<gdi::Pixel>(16, 0x333333));

  lost->Restore();
  EXPECT_FALSE(lost->IsLost());
  EXPECT_EQ(lost->Pixels().pixels, std::vector<gdi::Pixel>(16, 0));
  EXPECT_EQ(RaisedBy([&] { lost->Blt(0, 0, 4, 4, other, 0, 0, 4, 4, DDBLT_WAIT, nullptr); }), 0);
  EXPECT_EQ(lost->Pixels().At(3, 3), 0x333333u);
}

// In contrast to the lost case, Restore on a surface that was never lost leaves its pixels as they
// were.
TEST_F(FaultsTest, RestoringASurfaceThatIsNotLostKeepsItsPixels) {
  auto kept = Numbered(3, 3);
  const auto before = kept->Pixels().pixels;
  kept->Restore();
  EXPECT_EQ(kept->Pixels().pixels, before);
}

TEST_F(FaultsTest, BusySurfaceFailsItsNextOperationsThenWorks) {
  auto busy = Filled(2, 2, 0);
  auto src = Filled(2, 2, 0x444444);
  // A count of 2 is spent by the next two operations that touch the surface, here one as
  // destination and one as source; the third operation succeeds.
  Faults::SurfaceBusyFor(*busy, 2);
  EXPECT_FALSE(busy->IsLost());
  EXPECT_EQ(RaisedBy([&] { busy->Blt(0, 0, 2, 2, src, 0, 0, 2, 2, DDBLT_WAIT, nullptr); }), DDERR_SURFACEBUSY);
  EXPECT_EQ(RaisedBy([&] { src->BltFast(0, 0, busy, 0, 0, 2, 2, DDBLTFAST_WAIT); }), DDERR_SURFACEBUSY);
  // The failed Blt wrote nothing.
  EXPECT_EQ(busy->Pixels().At(0, 0), 0u);
  EXPECT_EQ(RaisedBy([&] { busy->Blt(0, 0, 2, 2, src, 0, 0, 2, 2, DDBLT_WAIT, nullptr); }), 0);
  EXPECT_EQ(busy->Pixels().At(0, 0), 0x444444u);

  // kAlways does not run out: three calls in a row still fail, and only Reset ends it.
  Faults::SurfaceBusyFor(*busy, Faults::kAlways);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RaisedBy([&] { busy->DrawPicture(src->IsLost() ? nullptr : std::make_shared<gdi::Image>(1, 1)); }), DDERR_SURFACEBUSY);
  Faults::Reset();
  EXPECT_EQ(RaisedBy([&] { busy->DrawPicture(std::make_shared<gdi::Image>(1, 1)); }), 0);
}

TEST_F(FaultsTest, LoseAllSurfacesLosesEveryLiveSurface) {
  auto primary = Primary();
  auto a = Plain(2, 2);
  auto b = Numbered(2, 2);
  Faults::LoseAllSurfaces();
  EXPECT_TRUE(primary->IsLost());
  EXPECT_TRUE(a->IsLost());
  EXPECT_TRUE(b->IsLost());
  // Restoring one surface leaves the others lost.
  primary->Restore();
  EXPECT_FALSE(primary->IsLost());
  EXPECT_TRUE(a->IsLost());
}

TEST_F(FaultsTest, CreationFailuresRaiseTheirCodeForTheirCount) {
  const int32_t code = DDERR_GENERIC;
  // With no count given, the failure repeats on every call until Reset.
  Faults::FailDirectDrawCreate(code);
  EXPECT_EQ(RaisedBy([] { DDCreator().DirectDrawCreate(nullptr); }), code);
  EXPECT_EQ(RaisedBy([] { DDCreator().DirectDrawCreate(nullptr); }), code);
  Faults::Reset();
  EXPECT_EQ(RaisedBy([] { DDCreator().DirectDrawCreate(nullptr); }), 0);

  // A count of 1 fails only the next surface creation. Plain and Numbered both create a surface,
  // so each trips the failure once it is armed again.
  Faults::FailCreateSurface(DDERR_OUTOFMEMORY, 1);
  EXPECT_EQ(RaisedBy([&] { Plain(2, 2); }), DDERR_OUTOFMEMORY);
  EXPECT_EQ(RaisedBy([&] { Plain(2, 2); }), 0);
  Faults::FailCreateSurface(DDERR_OUTOFMEMORY, 1);
  EXPECT_EQ(RaisedBy([&] { Numbered(2, 2); }), DDERR_OUTOFMEMORY);
}

}  // namespace
}  // namespace kv::dd::testing
