// The real backend's namespace of window-caption locks: one per display.

#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_backend.h"

namespace kv::backend {
namespace {

TEST(SdlLockNamespace, OnePerDisplayHoweverItIsWritten) {
  EXPECT_EQ(LockNamespaceOf("x11", ":0.0"), LockNamespaceOf("x11", ":0"));
  EXPECT_EQ(LockNamespaceOf("x11", "host.example:10.1"), LockNamespaceOf("x11", "host.example:10"));
  EXPECT_NE(LockNamespaceOf("x11", ":0"), LockNamespaceOf("x11", ":1"));
  EXPECT_NE(LockNamespaceOf("x11", ":0"), LockNamespaceOf("wayland", ":0"));
  EXPECT_EQ(LockNamespaceOf("wayland", "wayland-0.5"), "wayland wayland-0.5");
}

}  // namespace
}  // namespace kv::backend
