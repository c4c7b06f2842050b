/*
 * Walks the entries that match a path pattern and skips special ones the caller did not ask for.
 * The constructor already moves to the first match, so callers read the current record before they
 * call FindNext.
 */
#include "profiles/FileSearch.h"

namespace lx {

namespace {

// The bits that hide an entry unless the caller asks for them.
constexpr std::uint32_t kSpecialAttr = platform::kAttrHidden | platform::kAttrSystem |
                                       platform::kAttrVolume | platform::kAttrDirectory;

std::string WithoutStarDotStar(std::string path) {
  for (auto at = path.find("*.*"); at != std::string::npos; at = path.find("*.*", at + 1)) {
    path.replace(at, 3, "*");
  }
  return path;
}

}  // namespace

TlxFileSearch::TlxFileSearch(const std::string& path, std::uint32_t attr)
    : FEnumeration(std::make_unique<platform::FolderEnumeration>(WithoutStarDotStar(path))),
      FExcludeAttr(~attr & kSpecialAttr) {
  if (FEnumeration->IsOpen()) FindNext();
}

TlxFileSearch::~TlxFileSearch() {
  FindClose();
}

bool TlxFileSearch::FindNext() {
  // At the end only this flag changes; FSearchRec keeps the last match.
  FFound = false;
  if (!FEnumeration) return false;
  platform::DirEntry entry;
  while (FEnumeration->Next(entry)) {
    if ((entry.attr & FExcludeAttr) != 0) continue;
    FSearchRec.Size = entry.size;
    FSearchRec.Attr = entry.attr;
    FSearchRec.Name = std::move(entry.name);
    FSearchRec.TimeStampUTC = entry.lastWriteUtc;
    FSearchRec.TimeStamp = platform::UtcToLocal(entry.lastWriteUtc);
    FFound = true;
    break;
  }
  return FFound;
}

void TlxFileSearch::FindClose() {
  if (FEnumeration) {
    FEnumeration->Close();
    FEnumeration.reset();
  }
  FFound = false;
}

}  // namespace lx
