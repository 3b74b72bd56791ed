// Makes a folder the working folder while it lives, for code that resolves relative names.
#pragma once

#include <unistd.h>

#include <string>

#include "platform/files.h"

namespace support {

class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) {
    char buffer[4096];
    previous_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
    platform::SetWorkingFolder(folder);
  }
  ~WorkingFolder() { platform::SetWorkingFolder(previous_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace support
