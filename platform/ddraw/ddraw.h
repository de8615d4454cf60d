#pragma once
// DirectDraw-like display objects on software surfaces.
//
// Objects are held by std::shared_ptr and released by dropping the last
// reference. Rectangles are x, y, width, height in pixels. Failures raise
// rt::RuntimeError numbered with the negative 32-bit result code.
//
// Pixels are gdi::Pixel (0x00RRGGBB). Off-screen surfaces own an image and
// start black. The primary surface owns no pixels: it is the screen, and
// what it shows is the client image of the window named by its clipper's
// SetHWnd (or, without one, by SetWindowHandle), as the installed
// ScreenTarget provides it. Blits to the primary land in that image at
// (x - windowX, y - windowY), clipped to the window, and are reported with
// WindowChanged; blits from the primary read the same image. Without a
// target or a window, blits to the primary are dropped and reads give
// nothing.

#include <cstdint>
#include <memory>

#include "platform/ddraw/blit.h"
#include "platform/ddraw/screen_target.h"
#include "platform/gdi/dirty_rects.h"
#include "platform/gdi/image.h"

namespace kv::dd {

constexpr int32_t HResult(uint32_t code) { return static_cast<int32_t>(code); }

// Cooperative levels.
inline constexpr int32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr int32_t DDSCL_ALLOWREBOOT = 0x2;
inline constexpr int32_t DDSCL_NOWINDOWCHANGES = 0x4;
inline constexpr int32_t DDSCL_NORMAL = 0x8;
inline constexpr int32_t DDSCL_EXCLUSIVE = 0x10;

// Surface description flags and capabilities.
inline constexpr int32_t DDSD_CAPS = 0x1;
inline constexpr int32_t DDSD_HEIGHT = 0x2;
inline constexpr int32_t DDSD_WIDTH = 0x4;
inline constexpr int32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr int32_t DDSCAPS_PRIMARYSURFACE = 0x200;

// Blit flags.
inline constexpr int32_t DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr int32_t DDBLTFAST_SRCCOLORKEY = 0x1;
inline constexpr int32_t DDBLTFAST_WAIT = 0x10;
inline constexpr int32_t DDBLT_KEYSRC = 0x8000;
inline constexpr int32_t DDBLT_WAIT = 0x1000000;

// Colour key kinds.
inline constexpr int32_t DDCKEY_SRCBLT = 0x8;

// Results.
inline constexpr int32_t DD_OK = 0;
inline constexpr int32_t DDERR_GENERIC = HResult(0x80004005u);
inline constexpr int32_t DDERR_INVALIDPARAMS = HResult(0x80070057u);
inline constexpr int32_t DDERR_OUTOFMEMORY = HResult(0x8007000Eu);
inline constexpr int32_t DDERR_INVALIDRECT = HResult(0x88760096u);
inline constexpr int32_t DDERR_NODIRECTDRAWHW = HResult(0x887600FFu);
inline constexpr int32_t DDERR_SURFACEBUSY = HResult(0x887601AEu);
inline constexpr int32_t DDERR_SURFACELOST = HResult(0x887601C2u);

// The largest side of an off-screen surface; larger requests fail with
// DDERR_OUTOFMEMORY instead of exhausting memory.
inline constexpr int kMaxSurfaceSide = 16384;

struct DDSurfaceCaps {
  int32_t Caps = 0;
};

struct DDSurfaceDesc {
  int32_t Flags = 0;
  int32_t Height = 0;
  int32_t Width = 0;
  DDSurfaceCaps Caps;
};

// Key values are pixels (0x00RRGGBB); a source pixel whose every channel
// lies within low..high (inclusive) is transparent. Black is 0..0.
struct DDColorKey {
  int32_t ColorSpaceLowValue = 0;
  int32_t ColorSpaceHighValue = 0;
};

struct DDBltFx {};

class DDObject;
class DDSurface;
class Faults;

class DDClipper {
 public:
  struct Key {
   private:
    friend class DDObject;
    Key() = default;
  };
  explicit DDClipper(Key) {}

  // flags must be 0.
  void SetHWnd(int32_t flags, int32_t hwnd);
  int32_t HWnd() const { return hwnd_; }

 private:
  int32_t hwnd_ = 0;
};

class DDSurface {
 public:
  struct Key {
   private:
    friend class DDObject;
    Key() = default;
  };
  DDSurface(Key, bool primary, int width, int height);

  bool IsPrimary() const { return primary_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels of an off-screen surface (empty for the primary).
  const gdi::Image& Pixels() const { return image_; }

  void SetWindowHandle(int32_t hwnd) { hwnd_ = hwnd; }
  // A null clipper detaches the current one.
  void SetClipper(std::shared_ptr<DDClipper> clipper) { clipper_ = std::move(clipper); }
  // Only DDCKEY_SRCBLT keys are kept; flags without it are invalid.
  void SetColorKey(int32_t flags, const DDColorKey& key);

  // Copies src's rectangle unscaled to (x, y); the source and destination
  // may be the same surface and overlap. DDBLTFAST_SRCCOLORKEY keys it.
  int32_t BltFast(int x, int y, const std::shared_ptr<DDSurface>& src, int srcX, int srcY,
                  int srcW, int srcH, int32_t flags);
  // Stretches src's rectangle onto (x, y, w, h), nearest neighbour.
  // DDBLT_KEYSRC skips source pixels matching src's colour key (black when
  // src has none). fx may be null; it carries nothing.
  int32_t Blt(int x, int y, int w, int h, const std::shared_ptr<DDSurface>& src, int srcX,
              int srcY, int srcW, int srcH, int32_t flags, const DDBltFx* fx = nullptr);
  // Clears the surface to black and paints the picture centred on it,
  // unscaled, clipped to the surface.
  void DrawPicture(const gdi::Picture& picture);

  bool IsLost() const { return lost_; }
  // Revives a lost surface without its pixels: an off-screen one is black
  // again. A surface that is not lost is left as it is.
  void Restore();

 private:
  friend class Faults;
  struct View;
  View Access(bool write = true);
  void CheckUsable();
  int32_t Window() const;
  void Changed(const View& view, int x, int y, int w, int h);
  int32_t CopyFrom(int x, int y, int w, int h, DDSurface& src, int srcX, int srcY, int srcW,
                   int srcH, bool keyed);
  void Written(int x, int y, int w, int h);
  // Rows y0..y1-1 may hold anything but black in columns x0..x1-1.
  void Inked(int x0, int y0, int x1, int y1);
  // An unscaled, unkeyed copy of src's (srcX, srcY, w, h) to (x, y) here.
  void CopyToScreen(const View& to, int x, int y, int w, int h, DDSurface& src, int srcX,
                    int srcY);

  // The last whole-screen copy from this surface: where it went and the
  // window image's version right after it.
  struct ScreenCopy {
    bool valid = false;
    const void* image = nullptr;
    const gdi::Pixel* data = nullptr;
    int stride = 0, originX = 0, originY = 0;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    int32_t hwnd = 0;
    int x = 0, y = 0, w = 0, h = 0, srcX = 0, srcY = 0;
    bool operator==(const ScreenCopy&) const = default;
  };

  bool primary_;
  int width_;
  int height_;
  gdi::Image image_;
  int32_t hwnd_ = 0;
  std::shared_ptr<DDClipper> clipper_;
  bool hasSrcKey_ = false;
  DDColorKey srcKey_;
  bool lost_ = false;
  int busyCount_ = 0;
  int32_t faultCode_ = DDERR_SURFACEBUSY;  // what the next busyCount_ operations raise
  gdi::DirtyRects written_;  // since the last copy to the screen
  std::vector<detail::RowInk> ink_;  // off-screen: where each row may not be black
  ScreenCopy shown_;
  uint64_t shownVersion_ = 0;
};

class DDObject {
 public:
  struct Key {
   private:
    friend class DDCreator;
    Key() = default;
  };
  explicit DDObject(Key) {}

  // flags must hold DDSCL_NORMAL or DDSCL_EXCLUSIVE.
  void SetCooperativeLevel(int32_t hwnd, int32_t flags);
  // Primary: Flags DDSD_CAPS, Caps DDSCAPS_PRIMARYSURFACE, sized to the
  // screen. Off-screen: DDSD_WIDTH | DDSD_HEIGHT with positive sizes, black.
  // desc.Caps is filled in with what was made.
  std::shared_ptr<DDSurface> CreateSurface(DDSurfaceDesc& desc);
  // An off-screen surface of the picture's size holding it.
  std::shared_ptr<DDSurface> CreateSurfaceFromPicture(const gdi::Picture& picture);
  // flags must be 0.
  std::shared_ptr<DDClipper> CreateClipper(int32_t flags);

 private:
  int32_t cooperativeHwnd_ = 0;
  int32_t cooperativeFlags_ = 0;
};

class DDCreator {
 public:
  // driver must be null (the default display); fails with
  // DDERR_NODIRECTDRAWHW while no ScreenTarget is installed.
  std::shared_ptr<DDObject> DirectDrawCreate(const void* driver);
};

// Fault injection for tests. Counts apply to blits (as destination or as
// source) and DrawPicture; each failing call uses one.
// With false every copy to the primary is whole, as the reference that
// tests and benchmarks compare the copies of changes with (default true).
void SetCopyChangesOnly(bool on);

class Faults {
 public:
  static constexpr int kAlways = -1;

  // The surface is lost now and stays lost until Restore.
  static void SurfaceLost(DDSurface& surface);
  // Every live surface is lost, as after a display mode change.
  static void LoseAllSurfaces();
  // The surface's next n operations fail with DDERR_SURFACEBUSY.
  static void SurfaceBusyFor(DDSurface& surface, int n);
  // The surface's next n operations fail with code (any result code).
  static void SurfaceFailsFor(DDSurface& surface, int32_t code, int n);
  // The next n DirectDrawCreate calls fail with code (kAlways: until Reset).
  static void FailDirectDrawCreate(int32_t code, int n = kAlways);
  // The next n CreateSurface / CreateSurfaceFromPicture calls fail with code.
  static void FailCreateSurface(int32_t code, int n = kAlways);
  // Clears the creation failures and every busy count (lost surfaces stay
  // lost: that is surface state, undone by Restore).
  static void Reset();
};

}  // namespace kv::dd
