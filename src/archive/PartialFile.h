#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/File.h"

namespace lx {

// A file written beside its destination under a free name and put in its place only once it is
// complete, so that a failure half-way never leaves a truncated file where the user or the host
// looks: whatever was at the destination stays as it was. Until committed, the file is removed
// again on every way out. Failures name the destination, not the helper file, with the system's
// cause.
class PartialFile {
 public:
  explicit PartialFile(std::string dest);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  platform::File& File() { return *file_; }
  // Writes `data`; a failure names the destination.
  void Write(const std::string& data);
  // Flushes and closes the file, still under its own name beside the destination: complete
  // there, and ready to be read back before it takes the destination's place.
  void Finish();
  // Finishes the file unless done, and renames it over the destination.
  void Commit();
  // Where the file is until it is committed.
  const std::string& Path() const { return path_; }
  // A FileError about the helper file, raised again against the destination; others unchanged.
  [[noreturn]] void Rethrow(const std::exception_ptr& error) const;

 private:
  std::string dest_;
  std::unique_ptr<platform::File> file_;
  std::string path_;
  bool finished_ = false;
};

}  // namespace lx
