/*
 * Parse cuts the bytes into Line records using LineEnds and classifies each with ParseLine,
 * tagging key lines with the name of the latest header. Get, Set and Entries then work on that
 * vector, and Serialize writes each line's raw text with its own end or with the file's majority
 * end. Set rewrites only the raw text of the line it adds or changes, so every other line comes
 * back byte for byte. Names stay unescaped in memory and are escaped again only when a line is
 * built, and every name comparison goes through SameName.
 */
#include "platform/settings/settings_file.h"

#include <cstring>

#include "platform/settings/settings_escape.h"
#include "platform/runtime/false_alarms.h"

namespace kv::settings {
namespace {

constexpr size_t kNone = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Where lines end: memchr keeps a long junk line cheap to pass, and the
// next line feed found is kept, so that a file of CR-only lines is not
// searched to its end once per line.
class LineEnds {
 public:
  explicit LineEnds(std::string_view bytes) : bytes_(bytes) {}
  // The first CR or LF at or after from, or the size.
  size_t Next(size_t from) {
    if (lf_ < from || lf_ == kNone) lf_ = Find('\n', from, bytes_.size());
    return Find('\r', from, lf_);
  }

 private:
  size_t Find(char c, size_t from, size_t to) const {
    // from never exceeds to: Parse calls Next only while pos is below the size, and lf_ is then at
    // or after from.
    const void* at = std::memchr(bytes_.data() + from, c, to - from);
    return at ? static_cast<size_t>(static_cast<const char*>(at) - bytes_.data()) : to;
  }
  std::string_view bytes_;
  size_t lf_ = kNone;
};

std::string KeyLine(std::string_view key, std::string_view value) {
  return EscapeName(key) + "=" + EscapeValue(value);
}

}  // namespace

// Only A to Z fold; bytes of UTF-8 letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

SettingsFile::Line SettingsFile::ParseLine(std::string_view raw, const std::string& section) {
  Line line;
  line.raw = std::string(raw);
  std::string_view trimmed = Trim(raw);
  // Blanks are trimmed first, so an indented ";" or "#" line is a comment too.
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return line;
  if (trimmed.front() == '[') {
    // A "[" line without its "]" stays Other and leaves the current section unchanged.
    if (trimmed.size() >= 2 && trimmed.back() == ']') {
      line.kind = Kind::Header;
      line.name = UnescapeName(Trim(trimmed.substr(1, trimmed.size() - 2)));
    }
    return line;
  }
  // The first "=" splits the line, which is why names escape "=" as \x3D while values keep it.
  size_t eq = raw.find('=');
  if (eq == kNone) return line;
  line.kind = Kind::Key;
  line.name = UnescapeName(Trim(raw.substr(0, eq)));
  // The value is not trimmed: "key = v" reads as " v".
  line.value = UnescapeValue(raw.substr(eq + 1));
  line.section = section;
  return line;
}

SettingsFile SettingsFile::Parse(std::string_view bytes) {
  SettingsFile file;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    file.byteOrderMark_ = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  // Counts of LF, CR LF and CR ends, to write new lines the way the file does.
  size_t ends[3] = {0, 0, 0};
  std::string section;
  LineEnds lineEnds(bytes);
  for (size_t pos = 0; pos < bytes.size();) {
    const size_t end = lineEnds.Next(pos);
    Line line = ParseLine(bytes.substr(pos, end - pos), section);
    // end is at a CR, at an LF or at the size. A CR followed by LF is the CRLF case. A final line
    // without an end keeps end empty, and Serialize gives it the file's line end.
    if (end < bytes.size() && bytes[end] == '\n') {
      KV_GCC12_RESTRICT_FALSE_ALARM(line.end = "\n";)
      ++ends[0];
    } else if (end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      KV_GCC12_RESTRICT_FALSE_ALARM(line.end = "\r\n";)
      ++ends[1];
    } else if (end < bytes.size()) {
      KV_GCC12_RESTRICT_FALSE_ALARM(line.end = "\r";)
      ++ends[2];
    }
    if (line.kind == Kind::Header) section = line.name;
    // Only the last line can have an empty end, so pos always moves forward and the loop stops.
    pos = end + line.end.size();
    file.lines_.push_back(std::move(line));
  }
  // CRLF replaces LF only with strictly more lines, and it wins a tie with CR. CR needs more than
  // both. With 2 LF and 2 CRLF, new lines use LF.
  if (ends[1] > ends[0] && ends[1] >= ends[2]) {
    KV_GCC12_RESTRICT_FALSE_ALARM(file.lineEnd_ = "\r\n";)
  }
  if (ends[2] > ends[0] && ends[2] > ends[1]) {
    KV_GCC12_RESTRICT_FALSE_ALARM(file.lineEnd_ = "\r";)
  }
  return file;
}

size_t SettingsFile::FindKey(std::string_view section, std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.kind == Kind::Key && SameName(l.name, key) && SameName(l.section, section)) return i;
  }
  return kNone;
}

size_t SettingsFile::InsertPosition(std::string_view section) const {
  size_t i = 0;
  if (!section.empty()) {
    // Only the first header of that name counts, and a new key goes after that block's last key
    // line, before any trailing blank or comment lines. For "[a]", "x=1", "", "[b]" the result is
    // 2.
    while (i < lines_.size() && !(lines_[i].kind == Kind::Header && SameName(lines_[i].name, section))) {
      ++i;
    }
    if (i == lines_.size()) return kNone;
    ++i;
  }
  size_t at = i;
  for (; i < lines_.size() && lines_[i].kind != Kind::Header; ++i) {
    if (lines_[i].kind == Kind::Key) at = i + 1;
  }
  return at;
}

std::optional<std::string> SettingsFile::Get(std::string_view section, std::string_view key) const {
  size_t i = FindKey(section, key);
  if (i == kNone) return std::nullopt;
  return lines_[i].value;
}

void SettingsFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  size_t found = FindKey(section, key);
  if (found != kNone) {
    Line& l = lines_[found];
    // Keep the name as first written; the line keeps its own line end.
    l.raw = KeyLine(l.name, value);
    l.value = std::string(value);
    return;
  }
  Line line;
  line.kind = Kind::Key;
  line.name = std::string(key);
  line.value = std::string(value);
  line.section = std::string(section);
  line.raw = KeyLine(key, value);
  size_t at = InsertPosition(section);
  // The header and its key go at the end with empty ends, and the old last line, if its end was
  // empty, gets lineEnd_ in Serialize, so lines never run together.
  if (at == kNone) {
    Line header;
    header.kind = Kind::Header;
    header.name = std::string(section);
    KV_GCC12_RESTRICT_FALSE_ALARM(header.raw = "[" + EscapeName(section) + "]";)
    lines_.push_back(std::move(header));
    at = lines_.size();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string SettingsFile::Serialize() const {
  size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
  // Two bytes per line leave room for the longest line end, CR LF.
  for (const Line& l : lines_) size += l.raw.size() + 2;
  std::string out;
  out.reserve(size);
  if (byteOrderMark_) out += kByteOrderMark;
  for (const Line& l : lines_) {
    out += l.raw;
    out += l.end.empty() ? lineEnd_ : l.end;
  }
  return out;
}

std::vector<SettingsFile::Entry> SettingsFile::Entries() const {
  std::vector<Entry> entries;
  for (const Line& l : lines_) {
    if (l.kind == Kind::Key) entries.push_back({l.section, l.name, l.value});
  }
  return entries;
}

}  // namespace kv::settings
