#pragma once
// The desktop's answer to the classic word processor: a program mapper that
// sends "write.exe" command lines to the document opener. The opener is the
// program named by the setting DocumentOpener (application
// "kravexsaver-platform", section "Programs"), else xdg-open. Any other
// program name is kept as it is.

#include "platform/forms/os.h"

namespace kv::os {

inline constexpr const char* kPlatformSettingsApp = "kravexsaver-platform";
inline constexpr const char* kProgramsSection = "Programs";
inline constexpr const char* kDocumentOpenerKey = "DocumentOpener";
inline constexpr const char* kDefaultDocumentOpener = "xdg-open";

// The setting is read at every start, so a change takes effect at once.
ProgramMapper DocumentOpenerMapper();

}  // namespace kv::os
