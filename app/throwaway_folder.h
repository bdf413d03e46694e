// A folder for files that must not last: made empty, removed with everything in it when the
// object goes.
#pragma once

#include <string>

class ThrowawayFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  ThrowawayFolder();
  ~ThrowawayFolder();
  ThrowawayFolder(const ThrowawayFolder&) = delete;
  ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
