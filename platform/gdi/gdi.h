#pragma once
// Device contexts and drawing on pixel images: pixels, BitBlt, lines, boxes,
// text, pictures, and the classic desktop's system colours.
//
// Coordinates are pixels of the image drawn on. Colours given to these
// functions are the program's colour values (0x00BBGGRR, or 0x80000000 plus a
// system colour index); they are resolved with ResolveColour.

#include <cstdint>
#include <string>

#include "platform/gdi/image.h"

namespace kv::gdi {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// --- colours ---------------------------------------------------------------
inline constexpr uint32_t kSystemColourFlag = 0x80000000u;
inline constexpr int kColorBtnFace = 15;
inline constexpr int kColorBtnShadow = 16;
inline constexpr int kColorGrayText = 17;
inline constexpr int kColorBtnText = 18;
inline constexpr int kColorBtnHighlight = 20;
inline constexpr int kColor3DDkShadow = 21;
inline constexpr int kColor3DLight = 22;
inline constexpr int kColorWindow = 5;
inline constexpr int kColorWindowText = 8;
inline constexpr int kColorHighlight = 13;
inline constexpr int kColorHighlightText = 14;

// The classic late-90s desktop palette for system colours; plain colours pass through.
uint32_t ResolveColour(uint32_t colour);
inline Pixel ColourPixel(uint32_t colour) { return FromColour(ResolveColour(colour)); }

// --- pixels and blits --------------------------------------------------------
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr int kBitsPixel = 12;
inline constexpr int kPlanes = 14;
inline constexpr uint32_t kClrInvalid = 0xFFFFFFFFu;

// A device context: a view of one image, as the OS hands one out for a
// window or picture box. Out-of-range reads give kClrInvalid; writes outside
// are ignored.
class DC {
 public:
  DC() = default;
  explicit DC(Image* image) : image_(image) {}
  Image* image() const { return image_; }
  bool valid() const { return image_ != nullptr; }

  uint32_t GetPixel(int x, int y) const;               // program colour
  uint32_t SetPixel(int x, int y, uint32_t colour);    // returns the colour set
  int GetDeviceCaps(int index) const;                  // kBitsPixel: 32, kPlanes: 1

 private:
  Image* image_ = nullptr;
};

// BitBlt(dest, x, y, w, h, src, sx, sy, rop): only kSrcCopy is supported;
// clipped to both images. Returns nonzero on success.
int BitBlt(const DC& dest, int x, int y, int w, int h, const DC& src, int sx, int sy, uint32_t rop);

// --- lines and boxes -----------------------------------------------------------
// A line includes its first point and stops one pixel short of its end point.
void Line(Image& img, int x1, int y1, int x2, int y2, uint32_t colour);
// Box outline / filled box with both corners included.
void Box(Image& img, int x1, int y1, int x2, int y2, uint32_t colour);
void FillBox(Image& img, int x1, int y1, int x2, int y2, uint32_t colour);
void FillRect(Image& img, const Rect& r, Pixel p);

// --- pictures ------------------------------------------------------------------
// Paints src (or its source rectangle) into dest at the destination rectangle,
// stretched (nearest neighbour), clipped to dest.
void PaintPicture(Image& dest, const Image& src, const Rect& destRect, const Rect& srcRect);
void PaintPicture(Image& dest, const Image& src, int x, int y);

// Loads a Windows bitmap through SDL's loader. Backslashes in path are
// directory separators. Raises run-time error 53 when the file does not
// exist, 481 when it is not a readable picture (or is wider or taller than
// kMaxPictureSide, or has more than kMaxPicturePixels in all).
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;  // 256 MiB as pixels
Picture LoadPictureFile(const std::string& path);
// The same for bytes in memory (the program's carried resources).
Picture LoadPictureMemory(const void* data, size_t size);
// Writes a 24-bit BMP; returns false when the file cannot be written.
bool SaveBmp24(const Image& img, const std::string& path);

// --- text ------------------------------------------------------------------------
struct Font {
  std::string family = "MS Sans Serif";  // mapped to a free font found with fontconfig
  double points = 8.25;
  bool bold = false;
};

struct TextSize {
  int w = 0, h = 0;
};

// Size of one line of text in pixels at the screen's 96 dots per inch.
TextSize MeasureText(const Font& font, const std::string& text);
// Draws one line of text with its top-left corner at (x, y), clipped to clip.
void DrawText(Image& img, int x, int y, const Font& font, const std::string& text,
              uint32_t colour, const Rect& clip);
// Draws text wrapped at word boundaries inside box, aligned 0 left, 1 right,
// 2 centre; returns the height used. "\r\n", "\r" and "\n" end lines, a word
// wider than the box breaks between characters, each line is the font's line
// skip high, and nothing is drawn outside box.
int DrawWrappedText(Image& img, const Rect& box, const Font& font, const std::string& text,
                    uint32_t colour, int alignment);
// Size of wrapped text for a given width (for labels sized to their text);
// a width of 0 or less breaks lines only at explicit line ends.
TextSize MeasureWrappedText(const Font& font, const std::string& text, int width);

}  // namespace kv::gdi
