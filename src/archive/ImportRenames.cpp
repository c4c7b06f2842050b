#include "archive/ImportRenames.h"

#include "platform/PathParts.h"
#include "platform/Utf8.h"

namespace lx {

namespace {

// The position just past the first `count` "/"-separated parts of `path`, or npos when it has
// no more parts than that.
std::size_t AfterParts(const std::string& path, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    at = path.find('/', at);
    if (at == std::string::npos) return at;
    ++at;
  }
  return at;
}

std::size_t PartCount(const std::string& path) {
  std::size_t count = 1;
  for (char c : path) count += c == '/' ? 1 : 0;
  return count;
}

}  // namespace

std::vector<TlxPathRename> MovedBelow(const TlxImportRenames& renames, const std::string& folder) {
  std::vector<TlxPathRename> result;
  if (folder.empty()) return result;
  const std::string prefix = platform::FoldCase(folder + "/");
  const std::size_t depth = PartCount(folder);
  for (const TlxPathRename& move : renames.moved) {
    if (platform::FoldCase(move.to).compare(0, prefix.size(), prefix) != 0) continue;
    // Repairs and numbers change parts but never their count, so the stored path has as many
    // parts before the file's path below the folder as the unpacked one.
    const std::size_t from = AfterParts(move.from, depth);
    const std::size_t to = AfterParts(move.to, depth);
    if (from == std::string::npos || to == std::string::npos) continue;
    if (move.from.compare(from, std::string::npos, move.to, to, std::string::npos) == 0) continue;
    result.push_back({move.from.substr(from), move.to.substr(to)});
  }
  return result;
}

TlxFolderRenames RenamesBelow(const TlxImportRenames& renames, const std::string& folder) {
  TlxFolderRenames result;
  result.moved = MovedBelow(renames, folder);
  const std::size_t end = AfterParts(folder, 2);
  if (end == std::string::npos || result.moved.empty()) return result;
  const std::string profile = platform::FoldCase(folder.substr(0, end - 1));
  for (const TlxPathRename& move : result.moved) {
    const std::string name = platform::LastMemberPart(move.from);
    if (renames.sharedNames.count({profile, name}) != 0) result.sharedNames.insert(name);
  }
  return result;
}

std::string SharedNamesNote(const std::string& profileName, const std::set<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  return "Several files of the profile \"" + profileName + "\" are named " + list +
         " and were not all renamed alike for Windows: entries of its media databases that give "
         "only such a name were left as they were, since they do not tell which file they mean.";
}

}  // namespace lx
