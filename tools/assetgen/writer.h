#pragma once
// Writes the registry's outputs to disk: the install set, the carried
// pictures as files, or one C++ source that embeds the carried pictures.

#include <string>

#include "tools/assetgen/registry.h"

namespace assetgen {

// Each returns an empty string on success, else a message naming the file.
std::string WriteInstallSet(Registry& r, const std::string& dir);
std::string WriteResources(Registry& r, const std::string& dir);
std::string WriteResourcesCpp(Registry& r, const std::string& file);

// The bytes of one output as they are written (BMP, WAV or text).
std::vector<uint8_t> PictureBytes(Registry& r, const Output& o);

}  // namespace assetgen
