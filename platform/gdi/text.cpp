/*
 * Measures and draws text in a Font, through a TrueType face where FindFontFace yields a file that
 * opens, and through the built-in bitmap font otherwise. Each public entry takes gTextMutex, turns
 * the Font into a Face with FaceFor, and then measures or draws with it. TrueType handles come
 * from one function-local cache keyed by file, pixel size and synthetic bold. TrueType text is
 * rendered white with alpha coverage, then blended pixel by pixel in the wanted colour, clipped to
 * both the image and a rectangle. The wrapped variants break lines with WrapLines, measuring with
 * the same face and stepping by its line height.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/gdi/bitmap_font.h"
#include "platform/gdi/clip.h"
#include "platform/gdi/font_source.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_wrap.h"

namespace kv::gdi {
namespace {

// Point sizes are for a 96 dots-per-inch screen: 8.25 pt is 11 pixels.
int PixelSize(double points) {
  // Example: 8.25 * 96 / 72 = 11.0 exactly.
  const double px = std::nearbyint(points * 96.0 / 72.0);
  // A point size that gives a non-finite result falls back to 11 pixels, and every result is held
  // to 1 to 512 pixels.
  return std::clamp(static_cast<int>(std::isfinite(px) ? px : 11.0), 1, 512);
}

// The face to draw with: a scalable font, or null for the built-in one.
struct Face {
  TTF_Font* ttf = nullptr;
  int pixels = 11;
  bool bold = false;
};

// Every public entry below locks this, so the font cache and the SDL_ttf calls are used by one
// thread at a time.
std::recursive_mutex gTextMutex;

// Open fonts by (file, pixel size, synthetic bold), closed at exit.
class FontCache {
 public:
  // Runs when the function-local cache in OpenCached is destroyed at exit. It closes each font
  // that did open and shuts SDL_ttf down only if this cache started it.
  ~FontCache() {
    for (auto& [key, font] : fonts_) {
      if (font) TTF_CloseFont(font);
    }
    if (ownsInit_) TTF_Quit();
  }

  TTF_Font* Open(const FontFace& face, int pixels) {
    const auto key = std::make_tuple(face.file, pixels, face.syntheticBold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // TTF_Init is tried at most once. ownsInit_ records whether this cache started SDL_ttf.
    if (!tried_) {
      tried_ = true;
      ownsInit_ = !TTF_WasInit() && TTF_Init() == 0;
    }
    // If SDL_ttf is not running, each open yields null, so callers fall back to the bitmap font.
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(face.file.c_str(), pixels) : nullptr;
    if (font && face.syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_.emplace(key, font);  // a failure is remembered too: no retry on every draw
    return font;
  }

 private:
  std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
  bool tried_ = false, ownsInit_ = false;
};

TTF_Font* OpenCached(const FontFace& face, int pixels) {
  static FontCache cache;
  return cache.Open(face, pixels);
}

Face FaceFor(const Font& font) {
  // The face starts as the bitmap face. ttf is set only when a font file is found and opens at
  // this pixel size.
  Face f{nullptr, PixelSize(font.points), font.bold};
  const FontFace source = FindFontFace(font.family, font.bold);
  if (!source.file.empty()) f.ttf = OpenCached(source, f.pixels);
  return f;
}

int LineHeight(const Face& f) {
  return f.ttf ? TTF_FontLineSkip(f.ttf) : BitmapMetrics(f.pixels, f.bold).lineHeight;
}

TextSize Measure(const Face& f, const std::string& text) {
  if (!f.ttf) return MeasureBitmapText(text, f.pixels, f.bold);
  int w = 0, h = 0;
  // Empty text never reaches SDL_ttf, and a failed size gives width 0. The height is the font's
  // height either way, so empty text still measures one line high.
  if (!text.empty() && TTF_SizeUTF8(f.ttf, text.c_str(), &w, &h) != 0) w = 0;
  return {w, TTF_FontHeight(f.ttf)};
}

uint8_t Mix(uint32_t over, uint32_t under, uint32_t alpha) {
  // Rounded blend of one 8-bit channel: alpha 255 gives over and alpha 0 gives under. For example,
  // over 255, under 0 and alpha 128 give (32640 + 127) / 255 = 128.
  return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

// Blends an ARGB8888 coverage surface onto the image at (x, y) inside clip.
void Blend(Image& img, const SDL_Surface* s, int x, int y, Pixel colour, const Rect& clip) {
  const Rect c = ClipToImage(img, clip);
  // The intersection of the clipped rectangle with the surface placed at (x, y). When they do not
  // overlap, the loops below do not run.
  const int x0 = std::max(c.x, x), x1 = std::min(c.x + c.w, x + s->w);
  const int y0 = std::max(c.y, y), y1 = std::min(c.y + c.h, y + s->h);
  for (int py = y0; py < y1; ++py) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(py - y) * s->pitch);
    Pixel* out = img.Row(py);
    for (int px = x0; px < x1; ++px) {
      // Only the coverage in the top byte is read; the colour comes from the colour argument. The
      // written pixel keeps its top byte zero.
      const uint32_t a = row[px - x] >> 24;
      if (a == 0) continue;
      const Pixel d = out[px];
      out[px] = (Pixel{Mix((colour >> 16) & 0xFF, (d >> 16) & 0xFF, a)} << 16) |
                (Pixel{Mix((colour >> 8) & 0xFF, (d >> 8) & 0xFF, a)} << 8) |
                Mix(colour & 0xFF, d & 0xFF, a);
    }
  }
}

void Draw(Image& img, int x, int y, const Face& f, const std::string& text, Pixel p,
          const Rect& clip) {
  if (text.empty()) return;
  if (!f.ttf) return DrawBitmapText(img, x, y, text, f.pixels, f.bold, p, clip);
  // Rendered in white so that only coverage matters. Blend applies the real colour.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f.ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return;
  // Only an ARGB8888 surface is blended. Any other format draws nothing.
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) Blend(img, s, x, y, p, clip);
  SDL_FreeSurface(s);
}

// Alignment 1 is right, 2 is centre and any other value is left. For example, box x 10, width 100
// and line width 40 centred give 10 + 30 = 40. A line wider than the box starts left of the box
// under right or centre alignment.
int LineX(const Rect& box, int lineWidth, int alignment) {
  switch (alignment) {
    case 1: return box.x + box.w - lineWidth;
    case 2: return box.x + (box.w - lineWidth) / 2;
    default: return box.x;
  }
}

}  // namespace

TextSize MeasureText(const Font& font, const std::string& text) {
  std::lock_guard lock(gTextMutex);
  return Measure(FaceFor(font), text);
}

void DrawText(Image& img, int x, int y, const Font& font, const std::string& text,
              uint32_t colour, const Rect& clip) {
  std::lock_guard lock(gTextMutex);
  Draw(img, x, y, FaceFor(font), text, ColourPixel(colour), clip);
}

int DrawWrappedText(Image& img, const Rect& box, const Font& font, const std::string& text,
                    uint32_t colour, int alignment) {
  std::lock_guard lock(gTextMutex);
  const Face f = FaceFor(font);
  const auto width = [&](const std::string& s) { return Measure(f, s).w; };
  const int step = LineHeight(f);
  int y = box.y;
  for (const auto& line : WrapLines(text, box.w, width)) {
    // Lines are clipped to the box, so lines below its bottom draw nothing but still advance y.
    Draw(img, LineX(box, width(line), alignment), y, f, line, ColourPixel(colour), box);
    y += step;
  }
  // The height of every line laid out, including lines clipped away: the number of lines times the
  // line height.
  return y - box.y;
}

TextSize MeasureWrappedText(const Font& font, const std::string& text, int width) {
  std::lock_guard lock(gTextMutex);
  const Face f = FaceFor(font);
  const auto measure = [&](const std::string& s) { return Measure(f, s).w; };
  const auto lines = WrapLines(text, width, measure);
  int w = 0;
  for (const auto& line : lines) w = std::max(w, measure(line));
  // The widest line by the same measure, and one line height for each wrapped line.
  return {w, static_cast<int>(lines.size()) * LineHeight(f)};
}

}  // namespace kv::gdi
