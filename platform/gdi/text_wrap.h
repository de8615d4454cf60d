#pragma once
// Breaking text into lines that fit a width, for any way of measuring.

#include <functional>
#include <string>
#include <vector>

namespace kv::gdi {

using MeasureWidth = std::function<int(const std::string&)>;

// Lines of text for a box width: "\r\n", "\r" and "\n" each end a line; a line
// breaks at the last blank that lets it fit (the blanks at a break vanish); a
// word wider than the box breaks between characters. A width of 0 or less
// breaks only at the explicit line ends. Empty text is one empty line.
std::vector<std::string> WrapLines(const std::string& text, int width, const MeasureWidth& measure);

}  // namespace kv::gdi
