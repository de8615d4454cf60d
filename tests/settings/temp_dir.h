/*
 * Gives each test its own directory under GoogleTest's temporary directory, plus two helpers that
 * read and write a file's exact bytes, NUL bytes included, with no line-end translation.
 */
#pragma once
// A fresh directory per test, removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kv::settings::testing {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X's in the buffer itself, so pattern then names the directory it
    // made.
    std::string pattern = ::testing::TempDir() + "kv_settings_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    // Owner permissions go back on first so a test that left its root read-only does not block
    // removal; the error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
  // Binary mode keeps CR bytes; a file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  // The file is created or truncated, then given exactly the bytes passed.
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

}  // namespace kv::settings::testing
