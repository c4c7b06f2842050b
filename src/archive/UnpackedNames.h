#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace lx {

// The names taken below the unpacking folder while the members of an archive are placed, as
// Windows compares them (without regard to case). Every folder is kept once, as its last part
// under its parent folder, so what is kept grows with the length of the member names and never
// with the square of their depth: a name of many thousand short parts comes from a few hundred
// bytes of archive.
class TlxUnpackedNames {
 public:
  using Folder = std::size_t;
  // The unpacking folder itself.
  static constexpr Folder kTop = 0;

  // Takes every folder of `relative` (parts separated by "/", none empty) whose part ends at or
  // before `end`, and returns the last of them; kTop when `end` is 0. Every folder is added
  // before the first file is claimed, so that a file gives way to a folder of its name.
  Folder AddFolders(const std::string& relative, std::size_t end);

  // Takes `name` for a file in `folder`; false when a file or folder already holds it.
  bool Claim(Folder folder, const std::string& name);

  // Takes and returns the first free name in `folder` among `name` and its numbered variants:
  // the number goes before the extension ("b_1.txt"); a name that is all extension (".hidden")
  // is numbered at its end (".hidden_1"), so that the number never ends up in front of its only
  // dot. The search goes on where the last one for the same name stopped: names are only ever
  // added, so every number passed over before is still taken.
  std::string ClaimNumbered(Folder folder, const std::string& name);

  // How many names ClaimNumbered looked up, and how many bytes of names are kept: what planning
  // costs, for checks that it stays in proportion to the archive.
  std::size_t NameChecks() const { return nameChecks_; }
  std::size_t KeptBytes() const { return keptBytes_; }

 private:
  static constexpr Folder kFile = static_cast<Folder>(-1);

  // Folded name within its folder -> the folder it names, or kFile.
  std::map<std::pair<Folder, std::string>, Folder> names_;
  // Folder, folded stem and extension -> the number to try next.
  std::map<std::tuple<Folder, std::string, std::string>, int> nextNumber_;
  Folder folderCount_ = 1;
  std::size_t nameChecks_ = 0;
  std::size_t keptBytes_ = 0;
};

}  // namespace lx
