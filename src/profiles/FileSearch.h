#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace lx {

// The current entry of a folder enumeration.
struct TlxSearchRec {
  std::int64_t Size = 0;
  std::uint32_t Attr = 0;
  std::string Name;
  platform::FileTime TimeStamp{};     // last write, local time
  platform::FileTime TimeStampUTC{};  // last write, UTC
};

// Enumerates one folder. Which entries come back follows the system's attribute rule: normal
// files always, entries that are hidden, system, folders or volume labels only when that bit is
// in `attr` (kAttrAny asks for everything, "." and ".." included).
class TlxFileSearch {
 public:
  // `path` is a folder followed by a delimiter and a wildcard; "*.*" counts as "*". A missing
  // folder or no matching entry gives Found() == false. A folder that is there but cannot be
  // listed raises lx::Error, here or in FindNext, as FolderEnumeration does.
  TlxFileSearch(const std::string& path, std::uint32_t attr);
  ~TlxFileSearch();
  TlxFileSearch(const TlxFileSearch&) = delete;
  TlxFileSearch& operator=(const TlxFileSearch&) = delete;

  bool Found() const { return FFound; }
  bool FindNext();
  void FindClose();

  std::int64_t Size() const { return FSearchRec.Size; }
  void SetSize(std::int64_t size) { FSearchRec.Size = size; }
  std::uint32_t Attr() const { return FSearchRec.Attr; }
  void SetAttr(std::uint32_t attr) { FSearchRec.Attr = attr; }
  const std::string& Name() const { return FSearchRec.Name; }
  void SetName(const std::string& name) { FSearchRec.Name = name; }
  // Entries carrying any of these bits are skipped.
  std::uint32_t ExcludeAttr() const { return FExcludeAttr; }
  void SetExcludeAttr(std::uint32_t exclude) { FExcludeAttr = exclude; }
  platform::FileTime TimeStampUTC() const { return FSearchRec.TimeStampUTC; }
  platform::FileTime TimeStamp() const { return FSearchRec.TimeStamp; }
  const TlxSearchRec& SearchRec() const { return FSearchRec; }

  bool IsFolder() const { return (FSearchRec.Attr & platform::kAttrDirectory) != 0; }
  // True for the "." and ".." entries.
  bool IsDotEntry() const { return FSearchRec.Name == "." || FSearchRec.Name == ".."; }

 private:
  std::unique_ptr<platform::FolderEnumeration> FEnumeration;
  TlxSearchRec FSearchRec;
  std::uint32_t FExcludeAttr = 0;
  bool FFound = false;
};

}  // namespace lx
