/*
 * Keeps one map of case-folded names, keyed by parent folder, in which folders carry a number of
 * their own and files carry the kFile mark. AddFolders yields the folder number that Claim and
 * ClaimNumbered then take files into; because all three share the map, a file and a folder cannot
 * both hold one name in the same folder. ClaimNumbered also remembers, for each name, where its
 * next search begins.
 */
#include "archive/UnpackedNames.h"

#include <limits>

#include "platform/FreeName.h"
#include "platform/PathParts.h"
#include "platform/Utf8.h"

namespace lx {

TlxUnpackedNames::Folder TlxUnpackedNames::AddFolders(const std::string& relative,
                                                      std::size_t end) {
  Folder folder = kTop;
  for (std::size_t at = 0; at < end;) {
    std::size_t slash = relative.find('/', at);
    // A part is cut at end: for "a/b/c.txt" with end 3 the loop takes "a" and "b", then stops with
    // at being 4.
    if (slash == std::string::npos || slash > end) slash = end;
    std::string part = platform::FoldCase(std::string_view(relative).substr(at, slash - at));
    const std::size_t size = part.size();
    const auto [place, added] = names_.try_emplace({folder, std::move(part)}, folderCount_);
    if (added) {
      keptBytes_ += size;
      ++folderCount_;
    } else if (place->second == kFile) {
      // Only reached when a file was claimed before its folders were added, which planning
      // never does; the folder keeps the name, as it would have.
      place->second = folderCount_++;
    }
    folder = place->second;
    at = slash + 1;
  }
  return folder;
}

bool TlxUnpackedNames::Claim(Folder folder, const std::string& name) {
  std::string folded = platform::FoldCase(name);
  const std::size_t size = folded.size();
  if (!names_.try_emplace({folder, std::move(folded)}, kFile).second) return false;
  keptBytes_ += size;
  return true;
}

std::string TlxUnpackedNames::ClaimNumbered(Folder folder, const std::string& name) {
  std::string extension = platform::ExtensionOf(name);
  if (extension.size() == name.size()) extension.clear();
  const std::string stem = name.substr(0, name.size() - extension.size());
  const platform::NameForNumber names = platform::NumberedNames(stem, "_", extension);

  // The key is folded like the names, so "B.TXT" goes on from the number that "b.txt" reached.
  auto [next, added] =
      nextNumber_.try_emplace({folder, platform::FoldCase(stem), platform::FoldCase(extension)}, 0);
  if (added) keptBytes_ += std::get<1>(next->first).size() + std::get<2>(next->first).size();
  const int number = platform::FirstFreeNumber(
      names,
      [this, folder](const std::string& candidate) {
        ++nameChecks_;
        return names_.count({folder, platform::FoldCase(candidate)}) != 0;
      },
      next->second, std::numeric_limits<int>::max());
  const std::string chosen = names(number);
  Claim(folder, chosen);
  // At the largest int the stored number stays put, as adding one would overflow.
  if (number < std::numeric_limits<int>::max()) next->second = number + 1;
  return chosen;
}

}  // namespace lx
