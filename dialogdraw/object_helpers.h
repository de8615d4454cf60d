#pragma once
// What the drawing routines need of the objects they draw on.

#include "platform/forms/forms.h"

namespace kv::draw_object {

// A picture widget's width and height in the drawn object's scale, whatever
// unit the widget's own container uses.
inline float WidthIn(const forms::Container& object, const forms::ImageControl& picture) {
  return object.FromPixels(picture.Parent().ToPixels(picture.Width()));
}
inline float HeightIn(const forms::Container& object, const forms::ImageControl& picture) {
  return object.FromPixels(picture.Parent().ToPixels(picture.Height()));
}

// Copies the persistent image to the screen when the object keeps one.
inline void RefreshIfAutoRedraw(forms::Container& object) {
  if (!object.AutoRedraw()) return;
  if (auto* form = dynamic_cast<forms::Form*>(&object)) {
    form->Refresh();
  } else if (auto* box = dynamic_cast<forms::PictureBox*>(&object)) {
    box->Refresh();
  }
}

}  // namespace kv::draw_object
