#include "archive/MediaDatabaseFixup.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/FileHelpers.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {

namespace {

// Replaced in every stored value once anything was renamed, whether a member of that name
// existed or not.
constexpr std::array<char, 5> kBlanketCharacters = {':', '*', '?', '"', '|'};

struct NameRename {
  std::string oldName;
  std::string newName;
  // Renames that only replace forbidden characters may be applied wherever the old name occurs
  // in a value: the result is the same as repairing the value itself. Renames beyond that (a
  // device name, a trailing dot, a number against a clash) would damage other names that merely
  // contain the old one ("ICON.jpg" holds "CON.jpg", "abc.jpg" holds "abc."), so they apply only
  // where the value is the old name or ends in a folder delimiter followed by it.
  bool wholeNameOnly = false;
};

std::string BareName(const std::string& name) {
  return name.substr(name.rfind('/') + 1);
}

// Orders the renames so that none undoes or spoils another's work:
// - whole-name renames first, and among them one whose old name is another's new name before
//   that other ("a-b.jpg" -> "a-b_1.jpg" must move the genuine "a-b.jpg" away before
//   "a:b.jpg" -> "a-b.jpg" arrives);
// - then the others, longer old names first, so that "x<a:b.jpg" is renamed as a whole before
//   "a:b.jpg" changes part of it.
std::vector<NameRename> Ordered(std::vector<NameRename> renames) {
  std::vector<NameRename> wholeNames;
  std::vector<NameRename> anywhere;
  for (NameRename& rename : renames) {
    (rename.wholeNameOnly ? wholeNames : anywhere).push_back(std::move(rename));
  }

  std::map<std::string, std::size_t> byOldName;
  for (std::size_t i = 0; i < wholeNames.size(); ++i) byOldName[wholeNames[i].oldName] = i;
  std::vector<NameRename> ordered;
  std::vector<int> state(wholeNames.size(), 0);  // 0 new, 1 on the way, 2 placed
  // Each rename waits for at most one other (old names are unique), so the waits form chains.
  for (std::size_t first = 0; first < wholeNames.size(); ++first) {
    std::vector<std::size_t> chain;
    std::size_t i = first;
    while (state[i] == 0) {
      state[i] = 1;
      chain.push_back(i);
      auto before = byOldName.find(wholeNames[i].newName);
      if (before == byOldName.end()) break;
      i = before->second;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      state[*it] = 2;
      ordered.push_back(wholeNames[*it]);
    }
  }

  std::stable_sort(anywhere.begin(), anywhere.end(), [](const auto& a, const auto& b) {
    return a.oldName.size() > b.oldName.size();
  });
  ordered.insert(ordered.end(), anywhere.begin(), anywhere.end());
  return ordered;
}

// One rename per old bare file name: the first pair enumerated wins; folder members drop out.
std::vector<NameRename> BareNameRenames(const TlxRenameMap& renames) {
  std::vector<NameRename> result;
  std::set<std::string> seen;
  for (const auto& [oldFull, newFull] : renames) {
    std::string oldName = BareName(oldFull);
    std::string newName = BareName(newFull);
    if (oldName.empty() || oldName == newName || !seen.insert(oldName).second) continue;
    bool wholeNameOnly = newName != SanitizeFileName(oldName);
    result.push_back({std::move(oldName), std::move(newName), wholeNameOnly});
  }
  return Ordered(std::move(result));
}

bool HasDatabaseExtension(const std::string& name) {
  if (name.size() < 3) return false;
  std::string ext = name.substr(name.size() - 3);
  return ext[0] == '.' && (ext[1] == 'd' || ext[1] == 'D') && (ext[2] == 'b' || ext[2] == 'B');
}

// Every "*.db" file below `folder`, depth first in the order the system lists them. Links are
// not followed: the fix-up writes only inside the data folder.
void ListDatabases(const std::string& folder, std::vector<std::string>& found) {
  std::string prefix = folder;
  if (prefix.empty() || !platform::IsPathDelim(prefix.back())) prefix += platform::kPathDelim;
  platform::FolderEnumeration enumeration(prefix + "*");
  platform::DirEntry entry;
  std::vector<std::string> subfolders;
  while (enumeration.Next(entry)) {
    if (entry.name == "." || entry.name == ".." || (entry.attr & platform::kAttrSymLink)) continue;
    if (entry.attr & platform::kAttrDirectory) {
      subfolders.push_back(prefix + entry.name);
    } else if (HasDatabaseExtension(entry.name)) {
      found.push_back(prefix + entry.name);
    }
  }
  enumeration.Close();
  for (const std::string& subfolder : subfolders) ListDatabases(subfolder, found);
}

// One database for a whole pass. Every statement stands alone, in its own implicit
// transaction, and a failing one costs only itself, just as with a connection per statement.
class DatabasePass {
 public:
  explicit DatabasePass(const std::string& path) {
    try {
      FConnection.emplace(path);
    } catch (const Error&) {
      // Every statement on this file would fail the same way.
    }
  }
  void Run(const std::string& sql, const std::vector<std::string>& parameters = {}) {
    if (!FConnection) return;
    try {
      FConnection->Exec(sql, parameters);
    } catch (const Error&) {
      // A database without this table or column, or one that is locked or damaged.
    }
  }

 private:
  std::optional<TlxSQLiteConnection> FConnection;
};

std::string Head(const TlxMediaColumn& c) {
  return std::string("UPDATE ") + c.table + " SET " + c.column + " = ";
}

// The names travel as parameters ?1 (old) and ?2 (new), so no name can change a statement.
std::string ReplaceAnywhere(const TlxMediaColumn& c) {
  const std::string column = c.column;
  return Head(c) + "replace(" + column + ", ?1, ?2) WHERE instr(" + column + ", ?1) > 0";
}

std::string ReplaceWholeName(const TlxMediaColumn& c) {
  const std::string column = c.column;
  return Head(c) + "substr(" + column + ", 1, length(" + column + ") - length(?1)) || ?2" +
         " WHERE " + column + " = ?1 COLLATE BINARY OR (substr(" + column +
         ", -length(?1)) = ?1 COLLATE BINARY AND substr(" + column +
         ", -length(?1) - 1, 1) IN ('\\', '/'))";
}

std::string ReplaceCharacter(const TlxMediaColumn& c, char character) {
  const std::string column = c.column;
  const std::string quoted(1, character);  // none of the five is an apostrophe
  return Head(c) + "REPLACE(" + column + ", '" + quoted + "', '-') WHERE " + column + " LIKE '%" +
         quoted + "%'";
}

}  // namespace

bool FixupMediaDatabases(const std::string& dataFolder, const TlxRenameMap& renames) {
  if (!TProfileSQLite::TryLoad()) return false;
  const std::vector<NameRename> names = BareNameRenames(renames);
  if (names.empty()) return true;

  std::vector<std::string> databases;
  ListDatabases(dataFolder, databases);

  std::array<std::string, kMediaColumns.size()> anywhere;
  std::array<std::string, kMediaColumns.size()> wholeName;
  for (std::size_t c = 0; c < kMediaColumns.size(); ++c) {
    anywhere[c] = ReplaceAnywhere(kMediaColumns[c]);
    wholeName[c] = ReplaceWholeName(kMediaColumns[c]);
  }

  for (const std::string& database : databases) {
    DatabasePass pass(database);
    for (const NameRename& name : names) {
      for (std::size_t c = 0; c < kMediaColumns.size(); ++c) {
        pass.Run(name.wholeNameOnly ? wholeName[c] : anywhere[c], {name.oldName, name.newName});
      }
    }
  }
  for (const std::string& database : databases) {
    DatabasePass pass(database);
    for (char character : kBlanketCharacters) {
      for (const TlxMediaColumn& column : kMediaColumns)
        pass.Run(ReplaceCharacter(column, character));
    }
  }
  return true;
}

}  // namespace lx
