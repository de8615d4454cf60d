/*
 * Maps a font family named by the program to a scalable font file through fontconfig, caching the
 * result per lower-cased family and bold flag under one mutex. Resolve tries the family itself
 * (unless it is one of the old dialog sans families), then the listed free sans faces, each of
 * which must match its family exactly, and finally whatever fontconfig substitutes for sans-serif.
 * An empty file means the built-in bitmap font is used, as also happens when fontconfig fails to
 * initialise or the builtin-only switch is on.
 */
#include "platform/gdi/font_source.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace kv::gdi {
namespace {

std::string Lower(std::string s) {
  // Each byte goes through unsigned char, because std::tolower on a negative char is undefined.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Families the dialogs were designed with, and the free faces tried for them,
// best first. The first one has widths close to the designed label sizes.
const std::vector<std::string> kOldSansFamilies = {
    "ms sans serif", "microsoft sans serif", "ms shell dlg", "arial", "helvetica", "system"};
const std::vector<std::string> kSansChoices = {"Liberation Sans", "DejaVu Sans Condensed",
                                               "Nimbus Sans", "DejaVu Sans"};

struct Match {
  std::string file;
  int weight = FC_WEIGHT_REGULAR;
};

bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  // A font may list several family names, so each one is checked.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) return true;
  }
  return false;
}

// Asks fontconfig for the family; with exact set, a substitute is refused.
bool MatchFamily(const std::string& family, bool bold, bool exact, Match& out) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch returns the nearest font rather than failing, so the exact check below is what
  // refuses substitutes.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  bool found = false;
  FcChar8* file = nullptr;
  if (font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch &&
      (!exact || HasFamily(font, family))) {
    out.file = reinterpret_cast<const char*>(file);
    // The weight is read back so that Resolve can tell whether bold must be synthesised.
    FcPatternGetInteger(font, FC_WEIGHT, 0, &out.weight);
    found = true;
  }
  if (font) FcPatternDestroy(font);
  return found;
}

FontFace Resolve(const std::string& family, bool bold) {
  std::vector<std::string> tries;
  const bool oldSans = std::find(kOldSansFamilies.begin(), kOldSansFamilies.end(),
                                 Lower(family)) != kOldSansFamilies.end();
  if (!oldSans) tries.push_back(family);
  tries.insert(tries.end(), kSansChoices.begin(), kSansChoices.end());
  Match m;
  bool found = false;
  for (const auto& name : tries) {
    if ((found = MatchFamily(name, bold, true, m))) break;
  }
  // The last resort accepts any substitute fontconfig offers for sans-serif.
  if (!found) found = MatchFamily("sans-serif", bold, false, m);
  if (!found) return {};
  // Example: bold requested but the face matched is regular (weight 80, below demibold's 180), so
  // syntheticBold is true.
  return {m.file, bold && m.weight < FC_WEIGHT_DEMIBOLD};
}

// Fontconfig's configuration, loaded on first use and released at exit.
struct FontconfigSession {
  bool ready = FcInit() == FcTrue;
  ~FontconfigSession() {
    if (ready) FcFini();
  }
};

std::mutex gMutex;
bool gBuiltinOnly = false;

}  // namespace

FontFace FindFontFace(const std::string& family, bool bold) {
  std::lock_guard lock(gMutex);
  // This is checked before the cache, so cached entries stay in place but are not used while the
  // switch is on.
  if (gBuiltinOnly) return {};
  static std::map<std::pair<std::string, bool>, FontFace> cache;
  const auto key = std::make_pair(Lower(family), bold);
  auto it = cache.find(key);
  if (it == cache.end()) {
    static const FontconfigSession session;
    const bool ready = session.ready;
    // A failed initialisation is cached as an empty face as well, so lookups for that key are not
    // retried.
    it = cache.emplace(key, ready ? Resolve(family, bold) : FontFace{}).first;
  }
  return it->second;
}

void UseBuiltinFontOnly(bool on) {
  std::lock_guard lock(gMutex);
  gBuiltinOnly = on;
}

bool BuiltinFontOnly() {
  std::lock_guard lock(gMutex);
  return gBuiltinOnly;
}

}  // namespace kv::gdi
