// assetgen: draws and synthesises the saver's files.
//   assetgen --install-set DIR     bitmaps, waves and readme of the install directory
//   assetgen --resources DIR       the carried pictures as BMP files
//   assetgen --resources-cpp FILE  a C++ source embedding the carried pictures
//   assetgen --contact-sheet DIR   PNG-ready review sheets (BMP) of everything drawn
#include <cstdio>
#include <exception>
#include <string>

#include "tools/assetgen/contact_sheet.h"
#include "tools/assetgen/registry.h"
#include "tools/assetgen/writer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: assetgen --install-set DIR | --resources DIR | --resources-cpp FILE | "
               "--contact-sheet DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::string mode = argv[1], where = argv[2];
  try {
    assetgen::Registry r;
    assetgen::AddAll(r);
    std::string error;
    if (mode == "--install-set") error = assetgen::WriteInstallSet(r, where);
    else if (mode == "--resources") error = assetgen::WriteResources(r, where);
    else if (mode == "--resources-cpp") error = assetgen::WriteResourcesCpp(r, where);
    else if (mode == "--contact-sheet") error = assetgen::WriteContactSheets(r, where);
    else return Usage();
    if (!error.empty()) {
      std::fprintf(stderr, "assetgen: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
