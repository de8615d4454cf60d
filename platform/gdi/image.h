#pragma once
// Pixel images: the one picture type shared by every layer (window images,
// loaded bitmaps, carried resources, DirectDraw surfaces, screenshots).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv::gdi {

// A pixel in memory is 0x00RRGGBB (XRGB8888); the program's own colour
// values are 0x00BBGGRR, converted with FromColour/ToColour.
using Pixel = uint32_t;

constexpr Pixel FromColour(uint32_t colour) {
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr uint32_t ToColour(Pixel p) {
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Memory that an image may live in instead of its own vector, lent by the
// backend that shows a window straight from it, so that what is drawn there
// reaches the display without a copy. The lender takes it back (Return)
// before the memory goes away: the image keeps its pixels, in a copy of its
// own, and notices nothing. Memory the loan keeps alive itself (keep)
// stays the image's when it goes back, unshown, and nothing is copied. A
// lender whose display may still be reading the memory says so (Reading);
// the next write first lets it finish (Settle). A second image may live in
// the same memory (Image::Join): it takes a copy of its own before the
// first image writes there.
struct Image;

class PixelLoan {
 public:
  using Settle = void (*)(void* lender);

  PixelLoan(Pixel* memory, size_t count, std::shared_ptr<const void> keep = nullptr)
      : data_(memory), count_(count), keep_(std::move(keep)) {}
  PixelLoan(const PixelLoan&) = delete;
  PixelLoan& operator=(const PixelLoan&) = delete;

  Pixel* Data() const { return data_; }
  // The memory, to be written: waits for the display's reading first.
  Pixel* Writable() {
    if (settle_ != nullptr) {
      const Settle settle = settle_;
      settle_ = nullptr;
      settle(lender_);
    }
    return data_;
  }
  size_t Count() const { return count_; }
  bool Returned() const { return returned_ || count_ == 0; }
  void Return() {
    settle_ = nullptr;
    if (Returned()) return;
    returned_ = true;
    if (keep_) return;
    own_.assign(data_, data_ + count_);
    data_ = own_.data();
  }
  // The display reads the memory until settle(lender) has run.
  void Reading(Settle settle, void* lender) {
    if (Returned()) return;
    settle_ = settle;
    lender_ = lender;
  }

 private:
  Pixel* data_;
  size_t count_;
  std::vector<Pixel> own_;
  std::shared_ptr<const void> keep_;
  bool returned_ = false;
  Settle settle_ = nullptr;
  void* lender_ = nullptr;
  Image* guest_ = nullptr;
  friend struct Image;
};

namespace detail {
// Copies count pixels to `to`, giving the pages of `from` back to the system
// as it goes: a frame-sized image moving into lent memory is never held twice.
void MoveGivingBack(Pixel* from, size_t count, Pixel* to);
}  // namespace detail

struct Image {
  int width = 0;
  int height = 0;
  // Row-major, width * height; empty while the pixels live in lent memory
  // (Borrow), so code that may meet a window's image goes through Data().
  std::vector<Pixel> pixels;

  Image() = default;
  // Filled, not made of copied rows: a sanitizer build copies a vector's
  // range with a byte-by-byte memmove, slower than the fill.
  Image(int w, int h, Pixel fill = 0)
      : width(w),
        height(h),
        pixels(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0), fill) {}
  // An image of w x h pixels that lives in loan's memory from the start
  // and holds what it holds; one of its own, black, when the sizes differ.
  static Image LivingIn(int w, int h, std::shared_ptr<PixelLoan> loan) {
    if (!loan || w <= 0 || h <= 0 || loan->Count() != static_cast<size_t>(w) * static_cast<size_t>(h))
      return Image(w, h, 0);
    Image image;
    image.width = w;
    image.height = h;
    image.loan_ = std::move(loan);
    return image;
  }
  // A copy always owns its pixels: it shares no memory with another image.
  Image(const Image& other)
      : width(other.width),
        height(other.height),
        pixels(other.loan_ ? std::vector<Pixel>(other.Data(), other.Data() + other.PixelCount())
                           : other.pixels) {}
  Image& operator=(const Image& other) {
    if (this != &other) *this = Image(other);
    return *this;
  }
  Image(Image&& other) noexcept { TakeFrom(other); }
  Image& operator=(Image&& other) noexcept {
    if (this != &other) {
      LeaveQuietly();
      TakeFrom(other);
    }
    return *this;
  }
  ~Image() { LeaveQuietly(); }

  Pixel* Data() { return loan_ ? Writable() : pixels.data(); }
  const Pixel* Data() const { return loan_ ? loan_->Data() : pixels.data(); }
  size_t PixelCount() const { return loan_ ? loan_->Count() : pixels.size(); }

  // Moves the pixels into loan's memory (width * height of them) and frees
  // the image's own; from then on the image lives there.
  void Borrow(std::shared_ptr<PixelLoan> loan) {
    const size_t count = PixelCount();
    if (!loan || loan->Count() != count) return;
    Pixel* to = loan->Writable();
    if (loan_)
      std::copy(Data(), Data() + count, to);
    else
      detail::MoveGivingBack(pixels.data(), count, to);  // its own pixels go right after
    std::vector<Pixel>().swap(pixels);
    LeaveQuietly();
    loan_ = std::move(loan);
  }
  bool LivesIn(const PixelLoan& loan) const { return loan_.get() == &loan; }

  // Lives in host's memory too, from now on without pixels or memory of its
  // own: the caller knows that both hold the same pixels. Only while host
  // lives in a loan of the same size that no other image joined, and no
  // image follows this one (CanJoin); false otherwise.
  // What this image draws lands in host; before host is drawn on, this
  // image takes a copy of its own again (Leave).
  bool Join(Image& host);
  bool CanJoin(const Image& host) const;
  bool SharesWith(const Image& other) const { return loan_ && loan_ == other.loan_; }
  void Leave();

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel& At(int x, int y) { return Data()[static_cast<size_t>(y) * width + x]; }
  Pixel At(int x, int y) const { return Data()[static_cast<size_t>(y) * width + x]; }
  Pixel* Row(int y) { return Data() + static_cast<size_t>(y) * width; }
  const Pixel* Row(int y) const { return Data() + static_cast<size_t>(y) * width; }

 private:
  Pixel* Writable() {
    if (loan_->guest_ != nullptr && loan_->guest_ != this) loan_->guest_->Leave();
    return loan_->Writable();
  }
  void TakeFrom(Image& other) noexcept {
    width = other.width;
    height = other.height;
    pixels = std::move(other.pixels);
    loan_ = std::move(other.loan_);
    if (loan_ && loan_->guest_ == &other) loan_->guest_ = this;
  }
  // Without a copy: for an image that goes or gets other pixels.
  void LeaveQuietly() noexcept {
    if (loan_ && loan_->guest_ == this) {
      loan_->guest_ = nullptr;
      loan_.reset();
    }
  }

  std::shared_ptr<PixelLoan> loan_;
};

inline bool Image::CanJoin(const Image& host) const {
  if (&host == this || !host.loan_ || host.width != width || host.height != height ||
      host.PixelCount() != static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0))
    return false;
  if (host.loan_->guest_ == this) return true;
  // Not while host has another guest, nor while another image follows this one.
  return host.loan_->guest_ == nullptr && (!loan_ || loan_->guest_ == nullptr || loan_->guest_ == this);
}

inline bool Image::Join(Image& host) {
  if (!CanJoin(host)) return false;
  if (host.loan_->guest_ == this) return true;
  // Its own pixels or the memory it lived in go: host's hold the same.
  LeaveQuietly();
  loan_.reset();
  std::vector<Pixel>().swap(pixels);
  loan_ = host.loan_;
  loan_->guest_ = this;
  return true;
}

inline void Image::Leave() {
  if (!loan_ || loan_->guest_ != this) return;
  // The memory may be the display's to read still: reading it needs no wait.
  const Pixel* from = loan_->Data();
  pixels.assign(from, from + loan_->Count());
  LeaveQuietly();
}

// A loaded picture (bitmap file or carried resource), shared and immutable.
using Picture = std::shared_ptr<const Image>;

}  // namespace kv::gdi
