#include "archive/PartialFile.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/FreeName.h"

namespace lx {

namespace {

// The user chose `dest` and never heard of the helper file beside it: a failure on the helper
// is reported against `dest`, with the system's cause.
[[noreturn]] void FailOnDest(const platform::FileError& error, const std::string& dest) {
  throw platform::FileError(error.Action(), dest, error.Cause());
}

std::unique_ptr<platform::File> CreateBeside(const std::string& dest) {
  try {
    return platform::CreateUnderFreeName(
        platform::NumberedNames(dest, ".", ".tmp"), [](const std::string& candidate) {
          return std::make_unique<platform::File>(candidate, platform::File::Mode::CreateNew);
        });
  } catch (const platform::FileError& e) {
    FailOnDest(e, dest);
  }
}

}  // namespace

PartialFile::PartialFile(std::string dest)
    : dest_(std::move(dest)), file_(CreateBeside(dest_)), path_(file_->Path()) {}

PartialFile::~PartialFile() {
  if (!file_) return;
  file_.reset();
  try {
    platform::RemoveFile(path_);
  } catch (const Error&) {
    // Nothing more can be done about a leftover here.
  }
}

void PartialFile::Write(const std::string& data) {
  try {
    file_->Write(data.data(), data.size());
  } catch (...) {
    Rethrow(std::current_exception());
  }
}

void PartialFile::Finish() {
  if (finished_) return;
  try {
    // A full disk may show only when the buffers go out.
    file_->Sync();
    file_->Close();
  } catch (...) {
    Rethrow(std::current_exception());
  }
  finished_ = true;
}

void PartialFile::Commit() {
  Finish();
  try {
    platform::RenameFile(path_, dest_, true);
  } catch (const Error& e) {
    throw Error("Cannot replace file \"" + dest_ + "\": " + e.what());
  }
  file_.reset();
}

void PartialFile::Rethrow(const std::exception_ptr& error) const {
  try {
    std::rethrow_exception(error);
  } catch (const platform::FileError& e) {
    if (e.Path() == path_) FailOnDest(e, dest_);
    throw;
  }
}

}  // namespace lx
