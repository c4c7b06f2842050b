/*
 * Gives each test its own folder and fills it through the platform layer. Names join a random
 * number with a process-wide counter, so that objects made at the same moment differ.
 */
#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <random>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace lx::test {

std::string Native(std::string relative) {
  for (char& c : relative) {
    if (c == '/') c = platform::kPathDelim;
  }
  return relative;
}

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  for (int attempt = 0;; ++attempt) {
    std::string candidate = platform::TempFolder() + "lxtest_" + std::to_string(seed()) + "_" +
                            std::to_string(counter++);
    try {
      platform::CreateFolder(candidate);
      path_ = candidate + platform::kPathDelim;
      return;
    } catch (const Error&) {
      // Attempts 0 to 100 go on to another name; attempt 101 passes its error on instead of
      // looping forever.
      if (attempt > 100) throw;
    }
  }
}

TempFolder::~TempFolder() {
  // An exception leaving a destructor would end the process.
  try {
    platform::RemoveFolderTree(path_);
  } catch (...) {
  }
}

std::string TempFolder::operator/(const std::string& relative) const {
  return path_ + Native(relative);
}

void MakeFolder(const std::string& path) {
  platform::CreateFolderTree(path);
}

void WriteFile(const std::string& path, const std::string& content) {
  auto cut = path.find_last_of(platform::kPathDelim);
  // For "/x" the cut is 0: the parent is the root, with nothing to create.
  if (cut != std::string::npos && cut > 0) platform::CreateFolderTree(path.substr(0, cut));
  platform::WriteWholeFile(path, content);
}

}  // namespace lx::test
