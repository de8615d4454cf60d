/*
 * Builds and runs a modal message box. MsgBox creates a MessageBoxForm and hands ownership to the
 * runtime. It flags the form as topmost and as a message box, so it stacks above every other
 * window. It also registers a callback that tells the backend the box opened, then shows the form
 * modally; the call returns once OK unloads the form. The constructor sets the dialog properties
 * and wires OK. Layout then sizes the window from the measured text, centres it on the screen, and
 * places the label, the button and the optional stop icon.
 */
#include "platform/forms/msgbox.h"

#include <algorithm>
#include <memory>

#include "platform/forms/classic_look.h"
#include "platform/forms/command_button.h"
#include "platform/forms/constants.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/runtime_state.h"
#include "platform/forms/window_paint.h"

namespace kv::forms {
namespace {

using detail::Access;

constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;

// The message box window: text, OK, and the stop icon of the critical style.
class MessageBoxForm : public Form {
 public:
  MessageBoxForm(const std::string& text, int style, const std::string& title)
      : text_(*this), ok_(*this) {
    SetBorderStyle(kBorderFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetCaption(title);
    SetScaleMode(kScalePixels);
    ok_.SetCaption("OK");
    ok_.SetDefault(true);
    ok_.SetCancel(true);
    // OK is both the default and the cancel button, so Enter and Esc arrive here too. Unloading
    // the form ends the modal Show.
    ok_.onClick = [this] { Unload(); };
    text_.SetBackStyle(0);
    text_.SetCaption(text);
    // Only the critical bit decides whether the icon is shown; every other style bit is ignored
    // here.
    Layout(text, (style & kMsgCritical) != 0);
  }

 private:
  void Layout(const std::string& text, bool icon) {
    auto& rt = detail::Rt();
    // The wrap width is 5/8 of the screen width, clamped to 200..520. An 800-pixel screen gives
    // 500, a 1024-pixel screen gives 640 and so 520, and a 240-pixel screen gives 150 and so 200.
    int maxText = std::max(200, std::min(rt.ScreenWidth() * 5 / 8, 520));
    gdi::Font font;
    gdi::TextSize size = gdi::MeasureWrappedText(font, text, maxText);
    int textX = icon ? kMargin + kIcon + kMargin : kMargin + 6;
    int bodyH = std::max(size.h, icon ? kIcon : 0);
    gdi::Font bold;
    bold.bold = true;
    int titleW = gdi::MeasureText(bold, Caption()).w + 40;
    // The client width is the largest of three: the text extent, the button plus its margins, and
    // the bold caption plus 40. This keeps the title from being cut off.
    int clientW = std::max({textX + size.w + kMargin + 6, kButtonW + 2 * kMargin, titleW});
    int clientH = kMargin + bodyH + kMargin + kButtonH + kMargin;
    int border = 3, caption = detail::kCaptionHeight;
    // The outer size adds a 3-pixel border on each side plus the caption bar. Move takes twips, so
    // pixels are multiplied by kTwipsPerPixel after the integer centring.
    int outerW = clientW + 2 * border, outerH = clientH + 2 * border + caption;
    Move(static_cast<float>((rt.ScreenWidth() - outerW) / 2 * kTwipsPerPixel),
         static_cast<float>((rt.ScreenHeight() - outerH) / 2 * kTwipsPerPixel),
         static_cast<float>(outerW * kTwipsPerPixel), static_cast<float>(outerH * kTwipsPerPixel));
    // When the text is shorter than the icon, it is centred vertically against it.
    int textY = kMargin + (bodyH - size.h) / 2;
    text_.Move(static_cast<float>(textX), static_cast<float>(textY),
               static_cast<float>(size.w + 6), static_cast<float>(size.h));
    ok_.Move(static_cast<float>((clientW - kButtonW) / 2),
             static_cast<float>(clientH - kMargin - kButtonH), kButtonW, kButtonH);
    if (icon) detail::StopIcon(PersistentImage(), kMargin, kMargin);
    hDC();  // keeps the icon when the image is touched again
  }

  Label text_;
  CommandButton ok_;
};

}  // namespace

int MsgBox(const std::string& text, int style, const std::string& title) {
  auto& rt = detail::Rt();
  auto box = std::make_unique<MessageBoxForm>(text, style, title);
  MessageBoxForm* raw = box.get();
  rt.Adopt(std::move(box));
  // While the guard holds the form, Collect cannot free it, even after OK unloads it during the
  // modal Show.
  detail::BusyGuard guard(raw);
  // Whatever its style, a box is never hidden under another of our windows
  // (the topmost splash, say) while its OK waits for the user.
  Access::TopmostFlag(*raw) = true;
  Access::MessageBoxFlag(*raw) = true;
  int32_t hwnd = raw->hWnd();
  // The values are captured by copy; the backend call runs just before the modal loop starts.
  Access::BeforeModalLoop(*raw) = [&rt, hwnd, style, title, text] {
    rt.Backend().MessageBoxOpened(hwnd, style, title, text);
  };
  raw->Show(kModal);
  // Always returns OK, since OK is the only way the box closes.
  return kMsgResultOk;
}

}  // namespace kv::forms
