// A folder of one run of a test program under the system's temporary folder,
// named by the process so that runs side by side never share one. It is made
// when the holder is, and removed with all it holds when the holder goes (a
// static holder: when the program ends, whether its tests passed or not).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace slides::testing {

class RunFolder {
 public:
  explicit RunFolder(const std::string& name)
      : pid_(::getpid()), path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(pid_))) {
    std::filesystem::create_directories(path_);
  }
  // A child the program forked leaves the folder to its parent.
  ~RunFolder() {
    std::error_code ignored;
    if (::getpid() == pid_) std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  pid_t pid_;
  std::filesystem::path path_;
};

}  // namespace slides::testing
