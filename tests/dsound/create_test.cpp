/*
 * Tests creating DirectSound objects against the fixture's fake device. The global mixer starts
 * once while any object lives and stops only when the last one is released. A missing or
 * unstartable device raises DSERR_NODRIVER, and injected faults make creation raise a chosen
 * error.
 */
#include "tests/dsound/ds_fixture.h"

namespace kv::ds::testing {
namespace {

class CreateTest : public DSTest {};

TEST_F(CreateTest, StartsTheGlobalMixerOnTheDevice) {
  auto first = DSCreator().DirectSoundCreate();
  auto second = DSCreator().DirectSoundCreate();
  EXPECT_EQ(device.started, &GlobalMixer());
  EXPECT_EQ(device.starts, 1);  // one start while any object lives
  first->SetCooperativeLevel(7, DSSCL_NORMAL);
  // A flag of 0 is rejected, while DSSCL_NORMAL above is accepted.
  EXPECT_EQ(RaisedBy([&] { first->SetCooperativeLevel(7, 0); }), DSERR_INVALIDPARAM);
  first.reset();
  // Releasing one of two live objects leaves the device running.
  EXPECT_EQ(device.stops, 0);
  second.reset();
  EXPECT_EQ(device.stops, 1);
}

TEST_F(CreateTest, NoDriverWithoutADeviceOrWhenItCannotStart) {
  device.opens = false;
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), DSERR_NODRIVER);
  SetAudioDevice(nullptr);
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), DSERR_NODRIVER);
  EXPECT_EQ(DSERR_NODRIVER, -2005401480);  // as the program's report shows it
}

TEST_F(CreateTest, InjectedCreateFailure) {
  // The count of 1 makes the fault fire once, so the next create succeeds.
  Faults::FailDirectSoundCreate(DSERR_GENERIC, 1);
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), DSERR_GENERIC);
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), 0);
  // With no count the fault repeats until Faults::Reset.
  Faults::FailDirectSoundCreate(DSERR_NODRIVER);
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), DSERR_NODRIVER);
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), DSERR_NODRIVER);
  Faults::Reset();
  EXPECT_EQ(RaisedBy([] { DSCreator().DirectSoundCreate(); }), 0);
}

}  // namespace
}  // namespace kv::ds::testing
