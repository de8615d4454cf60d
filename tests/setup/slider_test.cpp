// The volume slider on widgets of a small form: layout, drawing, the three
// value rules and the snapping, on the 105-pixel track the setup dialog has.

#include "setup/slider.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/engine/harness.h"

namespace kv::test {
namespace {

constexpr uint32_t kFace = 0x8000000F, kShadow = 0x80000010, kHighlight = 0x80000014,
                   kDarkShadow = 0x80000015, kBlack = 0;

class SliderForm : public forms::Form {
 public:
  SliderForm() {
    Move(0, 0, 6000, 3000);
    holder.SetBorderStyle(0);
    holder.Move(150, 150, 4500, 1500);
    track.Move(900, 60, 1575, 450);  // 105 x 30 pixels
    thumb.Move(120, 60, 195, 195);
  }
  forms::PictureBox holder{*this};
  forms::PictureBox track{holder};
  forms::PictureBox thumb{track};
  forms::Label left{holder}, right{holder};
};

struct Options {
  int16_t direction = -1, movement = -1, marks = 5, style = 2, pointer = 0;
};

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override { h_.Start(); }

  SliderForm& Build(const Options& o = {}) {
    SliderForm& f = *form_;
    slider_.SetDirection(o.direction);
    slider_.SetMovement(o.movement);
    slider_.SetNumMarks(o.marks);
    slider_.SetStyle(o.style);
    slider_.SetPointer(o.pointer);
    slider_.NewSlider(f.holder, f.track, f.thumb, f.left, f.right, "Quiet", "Loud");
    slider_.SetMin(0);
    slider_.SetMax(4000);
    return f;
  }
  // Drags the thumb so that its left edge lands at q (before clamping).
  void DropAt(int q) { slider_.SlideMove(static_cast<int16_t>(q - form_->thumb.Left() + 5), 0); }
  int Thumb() { return static_cast<int>(form_->thumb.Left()); }
  // A pixel outside the surface is no colour at all.
  static bool Is(const forms::Container& c, int x, int y, uint32_t colour) {
    const gdi::Image& img = c.PersistentImage();
    if (!img.Contains(x, y)) return false;
    return gdi::ToColour(img.At(x, y)) == gdi::ResolveColour(colour);
  }

  Harness h_;
  forms::FormSlot<SliderForm> form_;
  Slider slider_;
};

TEST_F(SliderTest, HorizontalLayoutOfStyleTwo) {
  SliderForm& f = Build();
  EXPECT_EQ(f.holder.ScaleMode(), forms::kScalePixels);
  EXPECT_EQ(f.track.BorderStyle(), 0);
  EXPECT_EQ(f.track.Height(), 26);
  EXPECT_EQ(f.track.Width(), 105);
  EXPECT_DOUBLE_EQ(slider_.MarkSpacing(), 23.5);
  EXPECT_EQ(f.thumb.Left(), 0);
  EXPECT_EQ(f.thumb.Top(), 0);
  EXPECT_EQ(f.thumb.Width(), 11);
  EXPECT_EQ(f.thumb.Height(), 22);
  EXPECT_EQ(f.track.Children().back(), &f.thumb);
  EXPECT_EQ(f.left.Caption(), "Quiet");
  EXPECT_EQ(f.left.Alignment(), forms::kAlignRight);
  EXPECT_EQ(f.left.ForeColor(), kDarkShadow);
  EXPECT_EQ(f.right.BackColor(), kFace);
  EXPECT_FLOAT_EQ(f.left.Left(), 60 - f.left.Width() - 15);
  EXPECT_EQ(f.left.Top(), 4 + 2);
  EXPECT_EQ(f.right.Left(), 60 + 105 + 15);
  EXPECT_EQ(slider_.Value(), 0);
}

TEST_F(SliderTest, GrooveIsASunkenChannel) {
  SliderForm& f = Build();
  // Wide groove from row 3 to row 16 across the whole track (x 0 to 104).
  EXPECT_TRUE(Is(f.track, 0, 3, kDarkShadow));
  EXPECT_TRUE(Is(f.track, 103, 3, kDarkShadow));
  EXPECT_TRUE(Is(f.track, 104, 3, kHighlight));  // the line stops one short
  EXPECT_TRUE(Is(f.track, 0, 15, kDarkShadow));
  EXPECT_TRUE(Is(f.track, 50, 4, kShadow));
  EXPECT_TRUE(Is(f.track, 1, 10, kShadow));
  EXPECT_TRUE(Is(f.track, 50, 10, kHighlight));
  EXPECT_TRUE(Is(f.track, 50, 15, kFace));
  EXPECT_TRUE(Is(f.track, 103, 10, kFace));
  EXPECT_TRUE(Is(f.track, 50, 16, kHighlight));
  EXPECT_TRUE(Is(f.track, 50, 2, kFace));  // outside the groove
  EXPECT_EQ(f.track.ForeColor(), kBlack);  // the marks came last
}

TEST_F(SliderTest, MarksSitUnderTheThumbCentre) {
  struct Case {
    int16_t marks, style;
    std::vector<int> at;  // columns with a main-row mark
    int row;
    bool secondRow;
  } cases[] = {
      {5, 2, {5, 28, 52, 76, 99}, 21, false},
      {2, 2, {5, 99}, 21, false},
      {5, 3, {5, 28, 52, 76, 99}, 27, false},
      {5, 1, {5, 28, 52, 76, 99}, 27, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "marks " << c.marks << " style " << c.style);
    form_.Unload();
    SliderForm& f = Build({.marks = c.marks, .style = c.style});
    EXPECT_EQ(f.track.Height(), c.style == 2 ? 26 : 31);
    for (int x = 0; x < 105; ++x) {
      const bool mark = std::find(c.at.begin(), c.at.end(), x) != c.at.end();
      EXPECT_EQ(Is(f.track, x, c.row + 1, kBlack), mark) << "x " << x;
      EXPECT_EQ(Is(f.track, x, 2, kBlack), mark && c.secondRow) << "x " << x;
    }
    // The end marks are one pixel longer than the inner ones; on the
    // 31-pixel track of style 1 that pixel lies past the edge.
    if (c.style == 2) {
      EXPECT_TRUE(Is(f.track, 5, c.row + 4, kBlack));
      EXPECT_TRUE(Is(f.track, 99, c.row + 4, kBlack));
      EXPECT_FALSE(Is(f.track, 5, c.row + 5, kBlack));
      EXPECT_EQ(Is(f.track, 52, c.row + 4, kBlack), false);
    }
    EXPECT_TRUE(Is(f.track, 99, c.row + 3, kBlack));
    // In the second row the inner marks start one pixel lower than the ends.
    EXPECT_EQ(Is(f.track, 5, 0, kBlack), c.secondRow);
    EXPECT_FALSE(Is(f.track, 52, 0, kBlack));
  }
}

TEST_F(SliderTest, ThumbShapes) {
  SliderForm& f = Build();
  EXPECT_TRUE(Is(f.thumb, 0, 0, kHighlight));
  EXPECT_TRUE(Is(f.thumb, 0, 15, kHighlight));
  EXPECT_TRUE(Is(f.thumb, 9, 5, kShadow));
  EXPECT_TRUE(Is(f.thumb, 10, 5, kDarkShadow));
  EXPECT_TRUE(Is(f.thumb, 2, 18, kHighlight));  // left slope of the point
  EXPECT_TRUE(Is(f.thumb, 5, 5, kFace));
  EXPECT_TRUE(Is(f.thumb, 0, 21, kFace));  // the corner beside the point

  form_.Unload();
  SliderForm& g = Build({.pointer = -1});
  EXPECT_EQ(g.thumb.Width(), 11);
  EXPECT_EQ(g.thumb.Height(), 21);
  EXPECT_TRUE(Is(g.thumb, 0, 19, kHighlight));
  EXPECT_TRUE(Is(g.thumb, 5, 19, kShadow));
  EXPECT_TRUE(Is(g.thumb, 5, 20, kDarkShadow));
}

TEST_F(SliderTest, VerticalLayout) {
  SliderForm& f = Build({.direction = 0, .style = 1});
  EXPECT_EQ(f.track.Width(), 31);
  EXPECT_EQ(f.thumb.Left(), 5);
  EXPECT_EQ(f.thumb.Width(), 22);
  EXPECT_EQ(f.thumb.Height(), 11);
  const float height = f.track.Height();
  EXPECT_DOUBLE_EQ(slider_.MarkSpacing(), (height - 11) / 4);
  EXPECT_TRUE(Is(f.track, 28, 5, kBlack));
  EXPECT_TRUE(Is(f.track, 2, 5, kBlack));  // second row, style 1
  EXPECT_FLOAT_EQ(f.left.Top(), 4 - 5 - f.left.Height());
  EXPECT_FLOAT_EQ(f.right.Top(), 4 + height + 5);
  DropAt(0);
  slider_.SlideMove(0, 15);  // vertical: Y moves the thumb's top
  EXPECT_EQ(f.thumb.Top(), 10);
  EXPECT_EQ(f.thumb.Left(), 5);
}

TEST_F(SliderTest, OtherDirectionDrawsNothingButMovesVertically) {
  SliderForm& f = Build({.direction = 1});
  EXPECT_EQ(f.left.Caption(), "Quiet");
  EXPECT_EQ(f.track.ScaleMode(), forms::kScalePixels);
  EXPECT_EQ(f.track.Height(), 30);  // not sized
  EXPECT_EQ(f.thumb.Width(), 13);   // not shaped
  EXPECT_EQ(f.thumb.Left(), 8);     // not moved to its start
  EXPECT_TRUE(Is(f.track, 30, 21, kFace));  // no marks
  slider_.SlideMove(0, 10);
  EXPECT_EQ(f.thumb.Top(), 9);
  EXPECT_EQ(f.thumb.Left(), 8);
}

TEST_F(SliderTest, FreeMovementClampsAndRounds) {
  Build();
  struct Case {
    int drop, thumb, value;
  } cases[] = {{47, 47, 2000}, {21, 21, 894}, {1, 1, 43}, {-50, 0, 0}, {500, 94, 4000},
               {94, 94, 4000}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    DropAt(c.drop);
    EXPECT_EQ(Thumb(), c.thumb);
    EXPECT_EQ(slider_.Value(), c.value);
  }
}

TEST_F(SliderTest, SnappingLandsOnTheLastMarkBefore) {
  Build({.movement = 0});
  struct Case {
    int drop, thumb, value;
  } cases[] = {{24, 23, 979}, {30, 23, 979}, {93, 70, 2979}, {94, 94, 4000}, {23, 0, 0},
               {10, 0, 0},    {50, 47, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    DropAt(94);  // start from the far end, so every drop is a move
    DropAt(c.drop);
    EXPECT_EQ(Thumb(), c.thumb);
    EXPECT_EQ(slider_.Value(), c.value);
  }
}

TEST_F(SliderTest, WritingValueAimsAtTheFullLength) {
  Build();
  struct Case {
    int from;
    int16_t value;
    int thumb, reads;
  } cases[] = {
      {0, 2000, 47, 2000}, {0, 1000, 21, 894},  {0, 3000, 74, 3149}, {0, 4000, 94, 4000},
      {0, 0, 0, 0},        {47, 2000, 48, 2043},  // the offset 5.5 goes to 6
      {47, 1980, 47, 2000},                        // an offset of 5 moves nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " <- " << c.value);
    DropAt(94);
    DropAt(c.from);
    slider_.SetValue(c.value);
    EXPECT_EQ(Thumb(), c.thumb);
    EXPECT_EQ(slider_.Value(), c.reads);
  }
}

TEST_F(SliderTest, RangeWritesFollowRuleOne) {
  SliderForm& f = Build();
  slider_.SetMin(100);
  EXPECT_EQ(slider_.Value(), 100);  // thumb at 0
  slider_.NewSlider(f.holder, f.track, f.thumb, f.left, f.right, "a", "b");
  EXPECT_EQ(slider_.Value(), 0);  // whatever Min is
  slider_.SetMin(0);
  DropAt(21);
  EXPECT_EQ(slider_.Value(), 894);  // rule V2 rounds 893.6
  slider_.SetMax(4000);
  EXPECT_EQ(slider_.Value(), 893);  // rule V1 floors it
  DropAt(47);
  slider_.SetMax(1000);
  EXPECT_EQ(slider_.Value(), 500);
}

TEST_F(SliderTest, ANullMoveNeitherRecomputesNorYields) {
  SliderForm& f = Build();
  DropAt(21);
  slider_.SetMax(4000);
  ASSERT_EQ(slider_.Value(), 893);  // a recomputation by rule V2 would give 894
  int ticks = 0;
  forms::Timer probe{f};
  probe.SetInterval(1);
  probe.onTimer = [&] { ++ticks; };
  os::Sleep(5);
  slider_.SlideMove(5, 0);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(slider_.Value(), 893);
  slider_.SlideMove(6, 0);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(slider_.Value(), 936);
}

}  // namespace
}  // namespace kv::test
