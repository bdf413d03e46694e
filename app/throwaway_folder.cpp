#include "app/throwaway_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

ThrowawayFolder::ThrowawayFolder() {
  std::error_code error;
  std::string pattern = (fs::temp_directory_path(error) / "keno-replay-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a throwaway folder " + pattern);
  }
  path_ = pattern;
}

ThrowawayFolder::~ThrowawayFolder() {
  std::error_code error;
  fs::remove_all(path_, error);
}
