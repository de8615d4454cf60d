#include "platform/forms/document_opener.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/settings/settings.h"

namespace kv::os {
namespace {

// The name as a command line gives it: letter case does not matter there,
// and a directory in front of it does not change which program is meant.
bool IsWordProcessor(const std::string& program) {
  const size_t slash = program.find_last_of("\\/");
  std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "write.exe";
}

}  // namespace

ProgramMapper DocumentOpenerMapper() {
  return [](const std::string& program) -> std::string {
    if (!IsWordProcessor(program)) return program;
    std::string opener =
        settings::GetSetting(kPlatformSettingsApp, kProgramsSection, kDocumentOpenerKey);
    return opener.empty() ? kDefaultDocumentOpener : opener;
  };
}

}  // namespace kv::os
