/*
 * Draws a 3-D desktop look onto gdi images, pixel by pixel through Put, which skips pixels outside
 * the image, so shapes may reach past the edges. Edge draws one-pixel outlines. Bevels, frames and
 * caption buttons are nested Edge calls on Inset rectangles. Intersect and Union do the rectangle
 * maths, and Copy uses Intersect to clip blits to both images. Disabled text is drawn twice to
 * look embossed.
 */
#include "platform/forms/classic_look.h"

#include <algorithm>
#include <cstring>

namespace kv::forms::detail {
namespace {

void Put(gdi::Image& img, int x, int y, gdi::Pixel p) {
  if (img.Contains(x, y)) img.At(x, y) = p;
}

void HLine(gdi::Image& img, int x1, int x2, int y, gdi::Pixel p) {
  for (int x = x1; x <= x2; ++x) Put(img, x, y, p);
}

void VLine(gdi::Image& img, int x, int y1, int y2, gdi::Pixel p) {
  for (int y = y1; y <= y2; ++y) Put(img, x, y, p);
}

// Shrinks each side by d: Inset({0,0,10,6}, 1) gives {1,1,8,4}.
gdi::Rect Inset(const gdi::Rect& r, int d) { return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; }

}  // namespace

gdi::Rect Intersect(const gdi::Rect& a, const gdi::Rect& b) {
  int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
  int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
  // With no overlap the result has zero size, so Empty is true: {0,0,5,5} and {10,0,5,5} give
  // {10,0,0,0}.
  if (x2 <= x1 || y2 <= y1) return {x1, y1, 0, 0};
  return {x1, y1, x2 - x1, y2 - y1};
}

gdi::Rect Union(const gdi::Rect& a, const gdi::Rect& b) {
  // An empty rectangle adds nothing, wherever it lies.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return {x1, y1, x2 - x1, y2 - y1};
}

void Copy(gdi::Image& dest, int dx, int dy, const gdi::Image& src, const gdi::Rect& srcRect) {
  // Clips the source first, then moves the destination by the amount cut from the source's
  // top-left: srcRect x -3 becomes s.x 0 and dx grows by 3.
  gdi::Rect s = Intersect(srcRect, {0, 0, src.width, src.height});
  dx += s.x - srcRect.x;
  dy += s.y - srcRect.y;
  gdi::Rect d = Intersect({dx, dy, s.w, s.h}, {0, 0, dest.width, dest.height});
  if (Empty(d)) return;
  // Moves the source start by as much as the destination clip moved.
  int sx = s.x + (d.x - dx), sy = s.y + (d.y - dy);
  for (int row = 0; row < d.h; ++row) {
    // Both intersections keep every row copy inside both images.
    std::memcpy(dest.Row(d.y + row) + d.x, src.Row(sy + row) + sx,
                static_cast<size_t>(d.w) * sizeof(gdi::Pixel));
  }
}

void Edge(gdi::Image& img, const gdi::Rect& r, gdi::Pixel tl, gdi::Pixel br) {
  if (Empty(r)) return;
  // Inclusive last pixel: a width of 1 makes x2 equal r.x.
  int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
  HLine(img, r.x, x2, r.y, tl);
  VLine(img, r.x, r.y, y2, tl);
  HLine(img, r.x, x2, y2, br);
  VLine(img, x2, r.y, y2, br);
}

void RaisedBox(gdi::Image& img, const gdi::Rect& r, bool pressed) {
  if (pressed) {
    // Pressed: a black outer ring and a grey inner ring, with no highlight.
    Edge(img, r, kDarkShadow, kDarkShadow);
    Edge(img, Inset(r, 1), kShadow, kShadow);
    return;
  }
  // Raised means light on top-left and dark on bottom-right; SunkenBorder reverses the order.
  Edge(img, r, kHighlight, kDarkShadow);
  Edge(img, Inset(r, 1), kLight, kShadow);
}

void SunkenBorder(gdi::Image& img, const gdi::Rect& r) {
  Edge(img, r, kShadow, kHighlight);
  Edge(img, Inset(r, 1), kDarkShadow, kFace);
}

void FocusRect(gdi::Image& img, const gdi::Rect& r) {
  if (Empty(r)) return;
  int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
  auto dot = [&](int x, int y) {
    // Inverts only pixels where x + y is even, by XOR with white, so drawing it twice restores the
    // image.
    if (((x + y) & 1) == 0 && img.Contains(x, y)) img.At(x, y) ^= 0xFFFFFF;
  };
  for (int x = r.x; x <= x2; ++x) {
    dot(x, r.y);
    // Skips the second row when the rect is one pixel tall, since inverting the same pixel twice
    // would cancel.
    if (y2 != r.y) dot(x, y2);
  }
  // The sides skip the corners, which the rows already inverted.
  for (int y = r.y + 1; y < y2; ++y) {
    dot(r.x, y);
    if (x2 != r.x) dot(x2, y);
  }
}

void CheckMark(gdi::Image& img, int x, int y, gdi::Pixel colour) {
  // Rows of the classic tick: a short stroke down-right, a long one up-right.
  static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  // Each column is a 3-pixel run from its kTop value; tops go 2, 3, 4 then back to 0, giving 7
  // columns over rows 0 to 6.
  for (int i = 0; i < 7; ++i) VLine(img, x + i, y + kTop[i], y + kTop[i] + 2, colour);
}

void ArrowGlyph(gdi::Image& img, const gdi::Rect& r, int dir, gdi::Pixel colour) {
  int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  for (int i = 0; i < 4; ++i) {
    // Column i is 2i+1 tall around cy; for dir < 0 the 1-pixel tip is at cx-2 and the base at
    // cx+1, and for dir > 0 the order is reversed.
    int x = dir < 0 ? cx - 2 + i : cx + 1 - i;
    VLine(img, x, cy - i, cy + i, colour);
  }
}

void Text(gdi::Image& img, int x, int y, const gdi::Font& font, const std::string& text,
          uint32_t colour, bool enabled, const gdi::Rect& clip) {
  if (enabled) {
    gdi::DrawText(img, x, y, font, text, colour, clip);
    return;
  }
  // Disabled: a white copy one pixel down-right, then grey on top.
  gdi::DrawText(img, x + 1, y + 1, font, text, 0xFFFFFF, clip);
  gdi::DrawText(img, x, y, font, text, 0x808080, clip);
}

void WrappedText(gdi::Image& img, const gdi::Rect& box, const gdi::Font& font,
                 const std::string& text, uint32_t colour, int alignment, bool enabled) {
  if (enabled) {
    gdi::DrawWrappedText(img, box, font, text, colour, alignment);
    return;
  }
  gdi::DrawWrappedText(img, {box.x + 1, box.y + 1, box.w, box.h}, font, text, 0xFFFFFF,
                       alignment);
  gdi::DrawWrappedText(img, box, font, text, 0x808080, alignment);
}

void WindowFrame(gdi::Image& img, int border) {
  gdi::Rect r{0, 0, img.width, img.height};
  // A border of 0 or less draws nothing.
  if (border <= 0) return;
  Edge(img, r, kFace, kDarkShadow);
  if (border >= 2) Edge(img, Inset(r, 1), kHighlight, kShadow);
  // Rings past the second are plain face: a border of 4 adds face rings at insets 2 and 3.
  for (int i = 2; i < border; ++i) Edge(img, Inset(r, i), kFace, kFace);
}

namespace {

void CaptionButton(gdi::Image& img, int x, int y, int kind) {
  gdi::Rect b{x, y, 16, 14};
  gdi::FillRect(img, b, kFace);
  RaisedBox(img, b, false);
  if (kind == 0) {  // close: a bold cross
    for (int i = 0; i < 6; ++i) {
      for (int t = 0; t < 2; ++t) {
        // Each diagonal is two pixels wide (t) and six steps long.
        Put(img, x + 4 + i + t, y + 3 + i, 0);
        Put(img, x + 10 - i + t, y + 3 + i, 0);
      }
    }
  } else if (kind == 1) {  // minimise: a bar at the bottom
    HLine(img, x + 4, x + 9, y + 9, 0);
    HLine(img, x + 4, x + 9, y + 10, 0);
  } else {  // maximise: a window outline with a thick top
    Edge(img, {x + 3, y + 2, 9, 8}, 0, 0);
    // A second row makes the top thick.
    HLine(img, x + 3, x + 11, y + 3, 0);
  }
}

}  // namespace

void CaptionBar(gdi::Image& img, const gdi::Rect& r, const std::string& title, bool active,
                bool closeBox, bool minBox, bool maxBox) {
  gdi::FillRect(img, r, active ? kNavy : kInactiveCaption);
  gdi::Font font;
  font.bold = true;
  gdi::TextSize size = gdi::MeasureText(font, title);
  int right = r.x + r.w - 2;
  // Buttons go right to left from 2 pixels inside the right edge, 16 wide with a 2-pixel gap;
  // minimise and maximise appear only with a close box, and either flag draws both.
  if (closeBox) {
    CaptionButton(img, right - 16, r.y + 2, 0);
    right -= 18;
    if (maxBox || minBox) {
      CaptionButton(img, right - 16, r.y + 2, 2);
      CaptionButton(img, right - 32, r.y + 2, 1);
      right -= 34;
    }
  }
  // The title is clipped to the space left of the buttons; max(0) stops the width going negative.
  gdi::Rect clip{r.x + 2, r.y, std::max(0, right - r.x - 4), r.h};
  gdi::DrawText(img, r.x + 3, r.y + (r.h - size.h) / 2, font, title, 0xFFFFFF, clip);
}

void StopIcon(gdi::Image& img, int x, int y) {
  // A red disc with a dark rim and a white diagonal cross.
  for (int j = 0; j < 32; ++j) {
    for (int i = 0; i < 32; ++i) {
      // Distance from the centre (15.5, 15.5); pixels within 15.5 are filled, and the band beyond
      // 14 is the dark rim.
      double dx = i - 15.5, dy = j - 15.5, d2 = dx * dx + dy * dy;
      if (d2 <= 15.5 * 15.5) Put(img, x + i, y + j, d2 > 14.0 * 14.0 ? 0x800000 : 0xFF0000);
    }
  }
  // Two diagonals, three pixels wide, over columns 9 to 22.
  for (int i = 9; i <= 22; ++i) {
    for (int t = -1; t <= 1; ++t) {
      Put(img, x + i + t, y + i, 0xFFFFFF);
      Put(img, x + 31 - i + t, y + i, 0xFFFFFF);
    }
  }
}

}  // namespace kv::forms::detail
