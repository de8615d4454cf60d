#pragma once
// Values of the maker that the program shows in its texts. Neutral
// placeholders on the reserved example.org domain; change them here only.

namespace kv::maker {

inline constexpr const char* kSupportEmail = "support@example.org";
inline constexpr const char* kWebPage = "https://www.example.org/kravex/";
inline constexpr const char* kDriverSite = "https://drivers.example.org/";
inline constexpr const char* kAuthorName = "the author";
inline constexpr const char* kMakerName = "Example Software";
inline constexpr const char* kAuthorStreet = "123 Example Street";
inline constexpr const char* kAuthorTown = "Exampletown, EX 00000";

}  // namespace kv::maker
