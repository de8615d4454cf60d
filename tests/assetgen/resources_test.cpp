// The carried pictures compiled into kv_resources are the ones the
// generator registers, each a readable bitmap.
#include <gtest/gtest.h>

#include "resources/resources.h"
#include "tests/assetgen/file_read.h"
#include "tools/assetgen/registry.h"

namespace assetgen {
namespace {

TEST(Resources, EmbedEveryCarriedPictureAsABitmap) {
  Registry r;
  AddAll(r);
  std::vector<std::string_view> expected;
  for (const Output& o : r.pictures())
    if (o.target == Target::kResource) expected.push_back(o.name);
  EXPECT_EQ(kv::resources::Names(), expected);
  for (std::string_view name : expected) {
    std::span<const uint8_t> bytes = kv::resources::Find(name);
    auto bmp = test::ReadBmp({bytes.begin(), bytes.end()});
    ASSERT_TRUE(bmp) << name;
    EXPECT_EQ(bmp->image().pixels, r.Picture(std::string(name)).image().pixels) << name;
  }
}

TEST(Resources, UnknownNameFindsNothing) {
  EXPECT_TRUE(kv::resources::Find("no such picture").empty());
  EXPECT_TRUE(kv::resources::Find("").empty());
}

}  // namespace
}  // namespace assetgen
