#pragma once
// One application's settings file in memory: "[section]" headers and
// "key=value" lines.
//
// Reading is forgiving: a UTF-8 byte-order mark at the start is skipped; a
// line feed, a carriage return and the pair of both each end a line; every
// line that is neither a header nor a key line (blank lines, ";" or "#"
// comments, junk, a "[" line without its "]", lines without "=") is kept
// exactly as it was and written back unchanged. The mark and each line's own line end are kept on rewrite, and
// new lines end the way most lines of the file end. Names compare without
// regard to ASCII letter case. A section may appear more than once; its key
// lines are searched in file order and the first line with the key wins,
// both for reading and for writing, while later duplicates are kept but
// never used. Key lines before any header belong to the section with the
// empty name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::settings {

class SettingsFile {
 public:
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };

  static SettingsFile Parse(std::string_view bytes);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the first occurrence, or adds the key at the end of the first
  // section of that name, or adds the section at the end of the file.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  std::string Serialize() const;

  // Every key line in file order, duplicates included.
  std::vector<Entry> Entries() const;

 private:
  enum class Kind { Header, Key, Other };
  struct Line {
    Kind kind = Kind::Other;
    std::string raw;      // as read or as written, without its line end
    std::string end;      // the line end read; empty: the file's own
    std::string name;     // section (Header) or key (Key), unescaped
    std::string value;    // Key only, unescaped
    std::string section;  // Key only: the section it belongs to
  };

  static Line ParseLine(std::string_view raw, const std::string& section);
  // Index of the first key line that matches, or npos.
  size_t FindKey(std::string_view section, std::string_view key) const;
  // Where a new key of an existing section goes, or npos when the section
  // has no header yet.
  size_t InsertPosition(std::string_view section) const;

  std::vector<Line> lines_;
  bool byteOrderMark_ = false;
  std::string lineEnd_ = "\n";
};

// ASCII case-insensitive equality, as names are compared.
bool SameName(std::string_view a, std::string_view b);

}  // namespace kv::settings
