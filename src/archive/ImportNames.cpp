#include "archive/ImportNames.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "archive/MediaNameRepair.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/FileHelpers.h"
#include "profiles/Regex.h"

namespace lx {

std::string LastPart(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !platform::IsPathDelim(path[at - 1])) --at;
  return path.substr(at);
}

namespace {

// The number a "_<digits>" ending stands for, or nullopt when it (or its successor) does not
// fit a 32-bit signed integer.
std::optional<std::int32_t> NextNumber(const std::string& digits) {
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  if (value == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value + 1);
}

bool IsTaken(const std::string& folder, const std::string& profilesRoot) {
  return platform::PathExistsQuiet(folder) ||
         platform::PathExistsQuiet(profilesRoot + LastPart(folder) + ".lyp");
}

std::string FolderPart(const std::string& path) {
  return path.substr(0, path.size() - LastPart(path).size());
}

}  // namespace

std::string ImportFolderName(const std::string& ProfileName) {
  // Without a delimiter the name is a single part, which the member-name repair handles
  // except for the two names that mean a folder itself.
  std::string name = RepairEntryName(SanitizeFileName(ProfileName));
  if (name.empty()) return "Profile";
  if (name == "." || name == "..") name.back() = '-';
  return name;
}

std::string UniqueFolderName(const std::string& Candidate, const std::string& ProfilesRoot) {
  static const Regex kNumbered("^(?<Name>.*)_(?<Num>[0-9]+)$");
  std::string result = Candidate;
  while (IsTaken(result, ProfilesRoot)) {
    std::optional<std::int32_t> next;
    std::optional<Regex::Match> match = kNumbered.Find(result);
    if (match) next = NextNumber(match->Group("Num"));
    if (next) {
      result = match->Group("Name") + "_" + std::to_string(*next);
    } else {
      result += "_1";
    }
  }
  return result;
}

std::string CreateUniqueFolder(const std::string& Folder, const std::string& ProfilesRoot) {
  platform::CreateFolderTree(FolderPart(Folder));
  std::string target = Folder;
  for (;;) {
    target = UniqueFolderName(target, ProfilesRoot);
    try {
      platform::CreateFolder(platform::LongPath(target));
      return target;
    } catch (const Error&) {
      // Another import took the name between the test and the creation: count on.
      if (!platform::PathExistsQuiet(target)) throw;
    }
  }
}

}  // namespace lx
