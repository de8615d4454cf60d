/*
 * Splits text at its line ends, then wraps each piece greedily to a width using a measuring
 * function the caller supplies. Every piece appends at least one line to a single output vector,
 * so the result is never empty.
 */
#include "platform/gdi/text_wrap.h"

namespace kv::gdi {
namespace {

// Starts with one empty piece, so the result is never empty. For example, "a\r\nb" gives "a" and
// "b", and a trailing line end adds a final empty piece.
std::vector<std::string> SplitAtLineEnds(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

// Steps past one byte and any following continuation bytes (10xxxxxx). It stops at the string's
// size.
size_t NextCodePoint(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Bytes of s from start that fit the width: at least one whole code point.
size_t FittingPrefix(const std::string& s, size_t start, size_t end, int width,
                     const MeasureWidth& measure) {
  // The first code point is taken even if it alone is wider than width, so a slice always makes
  // progress. Each further code point is kept only while the prefix up to it still fits.
  size_t fit = NextCodePoint(s, start);
  for (size_t next = fit; next < end; fit = next) {
    next = NextCodePoint(s, fit);
    if (measure(s.substr(start, next - start)) > width) break;
  }
  return fit - start;
}

void WrapParagraph(const std::string& p, int width, const MeasureWidth& measure,
                   std::vector<std::string>& out) {
  // When the width is 0 or less, or the piece already fits, the piece goes out unchanged, leading
  // and trailing blanks included.
  if (width <= 0 || measure(p) <= width) {
    out.push_back(p);
    return;
  }
  const size_t firstLine = out.size();
  std::string line;
  size_t i = 0;
  while (i < p.size()) {
    const size_t wordStart = p.find_first_not_of(' ', i);
    if (wordStart == std::string::npos) break;  // blanks at the end vanish
    size_t wordEnd = p.find(' ', wordStart);
    if (wordEnd == std::string::npos) wordEnd = p.size();
    // The blanks before the word are taken along, so words joined on one line keep their spacing.
    std::string candidate = line + p.substr(i, wordEnd - i);
    if (measure(candidate) <= width) {
      line = std::move(candidate);
      i = wordEnd;
    } else if (!line.empty()) {
      out.push_back(std::move(line));
      line.clear();
      // The same word is tried again on a fresh line, starting at the word itself, so the blanks
      // at the break are dropped.
      i = wordStart;
    } else {
      // A word too wide for an empty line goes out in slices. The rest of the word is handled on
      // the next pass.
      const size_t n = FittingPrefix(p, i, wordEnd, width, measure);
      out.push_back(p.substr(i, n));
      i += n;
    }
  }
  // The unfinished line is added. If nothing was added for this piece, as with blanks alone that
  // are too wide, one empty line keeps one line per piece.
  if (!line.empty() || out.size() == firstLine) out.push_back(line);
}

}  // namespace

std::vector<std::string> WrapLines(const std::string& text, int width,
                                   const MeasureWidth& measure) {
  std::vector<std::string> lines;
  for (const auto& piece : SplitAtLineEnds(text)) WrapParagraph(piece, width, measure, lines);
  return lines;
}

}  // namespace kv::gdi
