#pragma once
// The picture-button module's variables: the icons buttons draw from and
// one screen pixel in twips, set afresh by each drawing routine.

#include <cstdint>
#include <vector>

namespace kv {
namespace forms {
class PictureBox;
}

struct PictureButtonState {
  std::vector<forms::PictureBox*> gaButtonIcons;  // indexed by a button's icon index
  int16_t giButtonTwips = 0;
};

}  // namespace kv
