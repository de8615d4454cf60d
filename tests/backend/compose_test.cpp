/*
 * Checks how the headless backend shows windows. SetWindows takes WindowView records, each
 * pointing at a gdi::Image and listed from the top down, together with the focused handle;
 * ComposeScreen paints them from the bottom up on black, clipped to the screen. Windows and
 * WindowImage report the same list. Shots scheduled by script or by ScheduleShot are written as
 * BMP files during Sleep, at their own virtual time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/false_alarms.h"

namespace kv::backend {
namespace {

constexpr gdi::Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

WindowView View(int32_t hwnd, int x, int y, const gdi::Image* image) {
  WindowView v;
  v.hwnd = hwnd;
  KV_GCC12_RESTRICT_FALSE_ALARM(v.caption = "w" + std::to_string(hwnd);)
  v.x = x;
  v.y = y;
  v.image = image;
  return v;
}

// Removes any file left from an earlier run, so a stale shot cannot pass the load checks.
std::string TempFile(const std::string& name) {
  const std::string path = testing::TempDir() + "headless_" + name;
  std::remove(path.c_str());
  return path;
}

TEST(HeadlessScreen, WindowsAreDrawnBottomUpAndClipped) {
  HeadlessBackend b(8, 6);
  const gdi::Image top(3, 3, kRed), bottom(4, 4, kGreen), offscreen(4, 4, kBlue);
  // The first view is topmost; the third, at x -2 and y 4, keeps only columns 0 to 1 and rows 4 to
  // 5 of the 8 by 6 screen.
  b.SetWindows({View(1, 2, 2, &top), View(2, 0, 0, &bottom), View(3, -2, 4, &offscreen)}, 2);
  const gdi::Image screen = b.ComposeScreen();
  ASSERT_EQ(screen.width, 8);
  ASSERT_EQ(screen.height, 6);
  EXPECT_EQ(screen.At(0, 0), kGreen);
  EXPECT_EQ(screen.At(3, 3), kRed);  // the topmost window covers the other
  EXPECT_EQ(screen.At(4, 4), kRed);
  EXPECT_EQ(screen.At(1, 1), kGreen);
  EXPECT_EQ(screen.At(0, 5), kBlue);  // cut at the left and bottom edges
  EXPECT_EQ(screen.At(1, 4), kBlue);
  EXPECT_EQ(screen.At(7, 0), 0u);   // no window: black
  EXPECT_EQ(screen.At(5, 5), 0u);
}

TEST(HeadlessScreen, WindowListShowsOrderSizeAndFocus) {
  HeadlessBackend b;
  const gdi::Image a(30, 20), c(5, 6);
  std::vector<WindowView> views = {View(11, 1, 2, &a), View(12, 3, 4, &c)};
  views[0].topmost = true;
  b.SetWindows(views, 12);
  const std::vector<WindowInfo> list = b.Windows();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].hwnd, 11);
  EXPECT_EQ(list[0].caption, "w11");
  // z follows list order, counting from 0 for the first view.
  EXPECT_EQ(list[0].z, 0);
  EXPECT_TRUE(list[0].topmost);
  EXPECT_FALSE(list[0].focused);
  EXPECT_EQ(list[1].width, 5);
  EXPECT_EQ(list[1].height, 6);
  EXPECT_EQ(list[1].x, 3);
  EXPECT_EQ(list[1].z, 1);
  EXPECT_TRUE(list[1].focused);
  EXPECT_EQ(b.Focus(), 12);
  // The backend hands back the very pointer it was given; an unknown handle gives nullptr.
  EXPECT_EQ(b.WindowImage(12), &c);
  EXPECT_EQ(b.WindowImage(99), nullptr);
}

// The screen is written at the shot's own time, even when a sleep spans it.
TEST(HeadlessScreen, ShotIsTakenAtItsTimeDuringASleep) {
  HeadlessBackend b(6, 4);
  const std::string during = TempFile("during.bmp"), after = TempFile("after.bmp");
  ASSERT_TRUE(b.ParseScript("500 shot " + during + "\n1500 shot " + after + "\n").empty());
  gdi::Image window(2, 2, kRed);
  b.SetWindows({View(1, 1, 1, &window)}, 1);
  b.Sleep(1000);
  EXPECT_EQ(b.ShotsWritten(), 1);
  // The view still points at window, so this reassignment is what the 1500 ms shot sees.
  window = gdi::Image(2, 2, kBlue);
  b.Sleep(1000);
  EXPECT_EQ(b.ShotsWritten(), 2);

  const gdi::Picture first = gdi::LoadPictureFile(during);
  ASSERT_EQ(first->width, 6);
  ASSERT_EQ(first->height, 4);
  // Only the low 24 bits of a loaded pixel are compared with the colour constants.
  EXPECT_EQ(first->At(1, 1) & 0xFFFFFF, kRed);
  EXPECT_EQ(first->At(2, 2) & 0xFFFFFF, kRed);
  EXPECT_EQ(first->At(0, 0) & 0xFFFFFF, 0u);
  const gdi::Picture second = gdi::LoadPictureFile(after);
  EXPECT_EQ(second->At(2, 2) & 0xFFFFFF, kBlue);
}

TEST(HeadlessScreen, ShotThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  HeadlessBackend b(4, 4);
  b.ScheduleShot(10, testing::TempDir() + "no/such/dir/x.bmp");
  testing::internal::CaptureStderr();
  b.Sleep(20);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("headless: cannot write shot"), std::string::npos) << err;
  EXPECT_EQ(b.ShotsWritten(), 0);
  // The failed shot at 10 ms does not stop the clock from reaching 20.
  EXPECT_EQ(b.Now(), 20u);
}

}  // namespace
}  // namespace kv::backend
