#include "archive/ImportFolderNames.h"

#include <cstdint>
#include <limits>

#include "archive/MediaNameRepair.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/FreeName.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/FileHelpers.h"

namespace lx {

namespace {

constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();

// The names `candidate` goes by while it is taken. One ending in "_<digits>" counts on from its
// number ("Band_2", "Band_3", ...); any other gets "_1", "_2", ... appended. A count that would
// leave a 32-bit signed integer stops there: the name at the limit is numbered further as one
// without a number ("Band_2147483647_1"), and so is a name whose number is already beyond it.
platform::NameForNumber FolderNames(const std::string& candidate) {
  std::size_t digits = candidate.size();
  while (digits > 0 && candidate[digits - 1] >= '0' && candidate[digits - 1] <= '9') --digits;
  if (digits == candidate.size() || digits == 0 || candidate[digits - 1] != '_') {
    return platform::NumberedNames(candidate);
  }
  std::int64_t number = 0;
  for (std::size_t i = digits; i < candidate.size() && number <= kLimit; ++i) {
    number = number * 10 + (candidate[i] - '0');
  }
  if (number >= kLimit) return platform::NumberedNames(candidate);
  const std::string stem = candidate.substr(0, digits);
  const std::int64_t room = kLimit - number;
  return [candidate, stem, number, room](int n) {
    if (n == 0) return candidate;
    if (n <= room) return stem + std::to_string(number + n);
    return stem + std::to_string(kLimit) + "_" + std::to_string(n - room);
  };
}

// A name is taken while a file or folder holds it, or a descriptor of that name exists.
platform::NameTaken TakenIn(const std::string& profilesRoot) {
  return [profilesRoot](const std::string& folder) {
    return platform::PathExistsQuiet(folder) ||
           platform::PathExistsQuiet(profilesRoot + platform::LastPart(folder) + ".lyp");
  };
}

}  // namespace

bool NamesNoFolder(const std::string& ProfileName) {
  return ProfileName.find_first_not_of(". ") == std::string::npos;
}

std::string ImportFolderName(const std::string& ProfileName) {
  if (NamesNoFolder(ProfileName)) return kNamelessProfileName;
  // Without a delimiter the name is a single part, which the member-name repair handles.
  return RepairEntryName(SanitizeFileName(ProfileName));
}

std::string UniqueFolderName(const std::string& Candidate, const std::string& ProfilesRoot) {
  const platform::NameForNumber names = FolderNames(Candidate);
  return names(platform::FirstFreeNumber(names, TakenIn(ProfilesRoot)));
}

std::string CreateUniqueFolder(const std::string& Folder, const std::string& ProfilesRoot) {
  platform::CreateFolderTree(platform::ParentFolder(Folder));
  return platform::CreateUnderFreeName(
      FolderNames(Folder),
      [](const std::string& target) {
        platform::CreateFolder(platform::LongPath(target));
        return target;
      },
      TakenIn(ProfilesRoot));
}

}  // namespace lx
