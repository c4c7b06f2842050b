#include "archive/MediaDatabaseFixup.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"
#include "profiles/FileHelpers.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {

namespace {

// Replaced in every stored value once anything was repaired, whether a member of that name
// existed or not.
constexpr std::array<char, 5> kBlanketCharacters = {':', '*', '?', '"', '|'};

struct NameRename {
  std::string oldName;
  std::string newName;
  // Renames that only replace forbidden characters may be applied wherever the old name occurs
  // in a value: the result is the same as repairing the value itself. Renames beyond that (a
  // device name, a trailing dot) would damage other names that merely contain the old one
  // ("ICON.jpg" holds "CON.jpg", "abc.jpg" holds "abc."), so they apply only where the value is
  // the old name or ends in a folder delimiter followed by it.
  bool wholeNameOnly = false;
};

// Whole-name renames first, then the others, longer old names first, so that "x<a:b.jpg" is
// renamed as a whole before "a:b.jpg" changes part of it. A repaired name never holds a
// character that needs repair, so no rename undoes another's work.
std::vector<NameRename> Ordered(std::vector<NameRename> renames) {
  std::stable_sort(renames.begin(), renames.end(), [](const auto& a, const auto& b) {
    if (a.wholeNameOnly != b.wholeNameOnly) return a.wholeNameOnly;
    return a.oldName.size() > b.oldName.size();
  });
  return renames;
}

// One rename per old bare file name: the first pair enumerated wins; folder members drop out.
std::vector<NameRename> BareNameRenames(const TlxRenameMap& repaired) {
  std::vector<NameRename> result;
  std::set<std::string> seen;
  for (const auto& [oldFull, newFull] : repaired) {
    std::string oldName = platform::LastMemberPart(oldFull);
    std::string newName = platform::LastMemberPart(newFull);
    if (oldName.empty() || oldName == newName || !seen.insert(oldName).second) continue;
    bool wholeNameOnly = newName != SanitizeFileName(oldName);
    result.push_back({std::move(oldName), std::move(newName), wholeNameOnly});
  }
  return Ordered(std::move(result));
}

bool HasDatabaseExtension(const std::string& name) {
  return platform::EqualsIgnoringAsciiCase(platform::ExtensionOf(name), ".db");
}

// Every "*.db" file below `folder`, depth first in the order the system lists them. Links are
// not followed: the fix-up writes only inside the data folder. A folder that cannot be listed,
// or whose listing breaks off, is noted in `failures`: databases in it would go unpatched.
void ListDatabases(const std::string& folder, std::vector<std::string>& found,
                   std::vector<std::string>& failures) {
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
  if (!enumeration.IsOpen() || enumeration.Failed()) {
    failures.push_back("Cannot read folder \"" + folder + "\".");
  }
  enumeration.Close();
  for (const std::string& subfolder : subfolders) ListDatabases(subfolder, found, failures);
}

// Whether the file starts as every SQLite database does. Other programs keep files ending in
// ".db" too (Windows puts a "Thumbs.db" into folders of pictures); they hold no media names.
// An empty file is an empty database to SQLite, with no tables to patch.
bool IsSQLiteFile(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  platform::File file(path, platform::File::Mode::Read);
  char start[sizeof kHeader] = {};
  const std::size_t read = file.Read(start, sizeof start);
  return read == sizeof start && std::equal(start, start + sizeof start, kHeader);
}

std::string Head(const TlxMediaColumn& c) {
  return std::string("UPDATE ") + c.table + " SET " + c.column + " = ";
}

// Names travel as parameters ?1 (old) and ?2 (new), so no name can change a statement.
std::string ReplaceAnywhere(const TlxMediaColumn& c) {
  const std::string column = c.column;
  return Head(c) + "replace(" + column + ", ?1, ?2) WHERE instr(" + column + ", ?1) > 0";
}

// A value names the file ?1 when it is ?1 or ends in a folder delimiter followed by ?1; it is
// compared exactly (binary, whatever the column's collation), since the file a clash moved may
// differ from the one that kept its name only in case.
std::string ReplaceWholeName(const TlxMediaColumn& c) {
  const std::string column = c.column;
  return Head(c) + "substr(" + column + ", 1, length(" + column + ") - length(?1)) || ?2" +
         " WHERE " + column + " = ?1 COLLATE BINARY OR (substr(" + column +
         ", -length(?1)) = ?1 COLLATE BINARY AND substr(" + column +
         ", -length(?1) - 1, 1) IN ('\\', '/'))";
}

// The character ?1 becomes "-" in the value, except in the prefix that makes it a path: a drive
// ("C:\", "c:/") or the extended forms ("\\?\C:\", "\\.\", "\\?\UNC\"), whose colon and question
// mark are no part of any file name.
std::string ReplaceCharacter(const TlxMediaColumn& c) {
  const std::string column = c.column;
  const std::string kept = "(CASE WHEN " + column + R"( GLOB '[A-Za-z]:[\/]*' THEN 2 WHEN )" +
                           column + R"( GLOB '[\/][\/][?.][\/][A-Za-z]:[\/]*' THEN 6 WHEN )" +
                           column + R"( GLOB '[\/][\/][?.][\/]*' THEN 4 ELSE 0 END))";
  const std::string rest = "substr(" + column + ", " + kept + " + 1)";
  return Head(c) + "substr(" + column + ", 1, " + kept + ") || replace(" + rest +
         ", ?1, '-') WHERE instr(" + rest + ", ?1) > 0";
}

// The media columns this database has, as positions in kMediaColumns. Not every database of a
// profile holds every table; a missing one is no failure.
std::vector<std::size_t> PresentColumns(TlxSQLiteConnection& db) {
  std::map<std::string, std::set<std::string>> columnsOf;
  for (const TlxMediaColumn& c : kMediaColumns) {
    if (columnsOf.count(c.table) != 0) continue;
    std::set<std::string>& columns = columnsOf[c.table];
    // Table names are our own constants, never input.
    for (const auto& row : db.Query(std::string("PRAGMA table_info(\"") + c.table + "\")")) {
      if (row.size() > 1 && row[1]) columns.insert(platform::FoldCase(*row[1]));
    }
  }
  std::vector<std::size_t> present;
  for (std::size_t i = 0; i < kMediaColumns.size(); ++i) {
    if (columnsOf[kMediaColumns[i].table].count(platform::FoldCase(kMediaColumns[i].column))) {
      present.push_back(i);
    }
  }
  return present;
}

struct Work {
  std::vector<TlxPathRename> moved;  // with "\" and with "/" between folders
  std::vector<NameRename> names;
  bool blanket = false;
};

std::vector<TlxPathRename> BothDelimiters(const std::vector<TlxPathRename>& moved) {
  std::vector<TlxPathRename> result;
  for (const TlxPathRename& move : moved) {
    TlxPathRename backslashed = move;
    std::replace(backslashed.from.begin(), backslashed.from.end(), '/', '\\');
    std::replace(backslashed.to.begin(), backslashed.to.end(), '/', '\\');
    result.push_back(backslashed);
    if (!(backslashed == move)) result.push_back(move);
  }
  return result;
}

// Runs the work on one database; the first failure, if any.
std::optional<std::string> Patch(const std::string& path, const Work& work) {
  std::optional<std::string> failure;
  try {
    if (!IsSQLiteFile(path)) return std::nullopt;
    TlxSQLiteConnection db(path);
    const std::vector<std::size_t> columns = PresentColumns(db);
    // Every statement stands alone, in its own implicit transaction: one that fails costs only
    // itself, and the others still run.
    const auto run = [&](const std::string& sql, const std::vector<std::string>& parameters) {
      try {
        db.Exec(sql, parameters);
      } catch (const Error& e) {
        if (!failure) failure = e.what();
      }
    };
    // Paths first: a file that a clash moved must not be caught by the name repairs after.
    for (const TlxPathRename& move : work.moved) {
      for (std::size_t c : columns) run(ReplaceWholeName(kMediaColumns[c]), {move.from, move.to});
    }
    for (const NameRename& name : work.names) {
      for (std::size_t c : columns) {
        const TlxMediaColumn& column = kMediaColumns[c];
        run(name.wholeNameOnly ? ReplaceWholeName(column) : ReplaceAnywhere(column),
            {name.oldName, name.newName});
      }
    }
    if (work.blanket) {
      for (char character : kBlanketCharacters) {
        for (std::size_t c : columns) {
          run(ReplaceCharacter(kMediaColumns[c]), {std::string(1, character)});
        }
      }
    }
  } catch (const Error& e) {
    // The file could not be read, opened, or its tables looked up: locked or damaged.
    return std::string(e.what());
  }
  return failure;
}

}  // namespace

TlxFixupResult FixupMediaDatabases(const std::string& dataFolder, const TlxRenameMap& repaired,
                                   const std::vector<TlxPathRename>& moved) {
  TlxFixupResult result;
  Work work;
  work.moved = BothDelimiters(moved);
  work.names = BareNameRenames(repaired);
  // The blanket pass follows any repair, also one of a folder alone: its values hold the
  // folder's old name, which no bare file name covers.
  work.blanket = !repaired.empty();
  if (work.moved.empty() && work.names.empty() && !work.blanket) return result;
  if (!TProfileSQLite::TryLoad()) {
    result.complete = false;
    return result;
  }

  std::vector<std::string> databases;
  ListDatabases(dataFolder, databases, result.failures);
  for (const std::string& database : databases) {
    if (std::optional<std::string> failure = Patch(database, work)) {
      result.failures.push_back(*failure);
    }
  }
  result.complete = result.failures.empty();
  return result;
}

}  // namespace lx
