#pragma once
// A tiny 5x7 font built into the program, so that text still appears on a
// machine without any scalable font.

#include <string>

#include "platform/gdi/gdi.h"

namespace kv::gdi {

struct BitmapFontMetrics {
  int scale;    // each glyph dot is scale x scale pixels
  int advance;  // pixels per character
  int lineHeight;
};

BitmapFontMetrics BitmapMetrics(int pixelSize, bool bold);
TextSize MeasureBitmapText(const std::string& text, int pixelSize, bool bold);
void DrawBitmapText(Image& img, int x, int y, const std::string& text, int pixelSize, bool bold,
                    Pixel p, const Rect& clip);

}  // namespace kv::gdi
