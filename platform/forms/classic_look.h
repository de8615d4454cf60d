#pragma once
// Internal: the classic late-90s desktop look, drawn with gdi on images:
// 3-D edges, button faces, sunken fields, focus rectangles, check marks,
// arrows, window frames and caption bars, the stop icon.

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/image.h"

namespace kv::forms::detail {

inline constexpr gdi::Pixel kFace = 0xC0C0C0;
inline constexpr gdi::Pixel kShadow = 0x808080;
inline constexpr gdi::Pixel kHighlight = 0xFFFFFF;
inline constexpr gdi::Pixel kDarkShadow = 0x000000;
inline constexpr gdi::Pixel kLight = 0xDFDFDF;
inline constexpr gdi::Pixel kNavy = 0x000080;
inline constexpr gdi::Pixel kInactiveCaption = 0x808080;

// One-pixel rectangle outline: top and left in tl, bottom and right in br.
void Edge(gdi::Image& img, const gdi::Rect& r, gdi::Pixel tl, gdi::Pixel br);
// Raised 3-D button (2 pixels of edge); pressed draws it pushed in.
void RaisedBox(gdi::Image& img, const gdi::Rect& r, bool pressed);
// Sunken 3-D field border (2 pixels); the inside is left alone.
void SunkenBorder(gdi::Image& img, const gdi::Rect& r);
// Dotted focus rectangle (every other pixel, inverted against the face).
void FocusRect(gdi::Image& img, const gdi::Rect& r);
// The 7 x 7 check mark with its top-left at (x, y).
void CheckMark(gdi::Image& img, int x, int y, gdi::Pixel colour);
// A small solid triangle pointing left (dir -1) or right (+1), centred in r.
void ArrowGlyph(gdi::Image& img, const gdi::Rect& r, int dir, gdi::Pixel colour);
// Text, embossed when disabled (white copy one pixel down-right, then grey).
void Text(gdi::Image& img, int x, int y, const gdi::Font& font, const std::string& text,
          uint32_t colour, bool enabled, const gdi::Rect& clip);
void WrappedText(gdi::Image& img, const gdi::Rect& box, const gdi::Font& font,
                 const std::string& text, uint32_t colour, int alignment, bool enabled);
// Window frame of the given border width (3: dialog / single, 4: sizable).
void WindowFrame(gdi::Image& img, int border);
// Caption bar in rect r: navy (grey when inactive), bold white title,
// and the close / minimise / maximise buttons that are on.
void CaptionBar(gdi::Image& img, const gdi::Rect& r, const std::string& title, bool active,
                bool closeBox, bool minBox, bool maxBox);
// The red round stop icon, 32 x 32, top-left at (x, y).
void StopIcon(gdi::Image& img, int x, int y);

// Rectangle helpers.
gdi::Rect Intersect(const gdi::Rect& a, const gdi::Rect& b);
gdi::Rect Union(const gdi::Rect& a, const gdi::Rect& b);
inline bool Empty(const gdi::Rect& r) { return r.w <= 0 || r.h <= 0; }
// Copies src's rect (src coordinates) to dest at (dx, dy), clipped to both.
void Copy(gdi::Image& dest, int dx, int dy, const gdi::Image& src, const gdi::Rect& srcRect);

}  // namespace kv::forms::detail
