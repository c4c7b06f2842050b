#include "archive/MediaDatabaseFixup.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "archive/MediaNameMap.h"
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
  std::vector<std::string> subfolders;
  try {
    platform::FolderEnumeration enumeration(prefix + "*");
    if (!enumeration.IsOpen()) failures.push_back("Cannot read folder \"" + folder + "\".");
    platform::DirEntry entry;
    while (enumeration.Next(entry)) {
      if (entry.name == "." || entry.name == ".." || (entry.attr & platform::kAttrSymLink)) {
        continue;
      }
      if (entry.attr & platform::kAttrDirectory) {
        subfolders.push_back(prefix + entry.name);
      } else if (HasDatabaseExtension(entry.name)) {
        found.push_back(prefix + entry.name);
      }
    }
  } catch (const Error& e) {
    failures.push_back(e.what());
  }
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

// One of kMediaColumns that this database has.
struct PresentColumn {
  std::size_t index;  // in kMediaColumns
  // Whether values compare with names as bytes: TEXT affinity, or none. A column of numeric
  // affinity would compare a number with a name that reads as one ("5" with 5).
  bool comparesAsBytes;
};

// SQLite's affinity rules for a declared column type, reduced to: TEXT or none?
bool ComparesAsBytes(const std::string& declaredType) {
  std::string type = declaredType;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  const auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
  if (has("int")) return false;
  if (has("char") || has("clob") || has("text")) return true;
  return type.empty() || has("blob");
}

// The media columns this database has. Not every database of a profile holds every table; a
// missing one is no failure.
std::vector<PresentColumn> PresentColumns(TlxSQLiteConnection& db) {
  std::map<std::string, std::map<std::string, std::string>> columnsOf;  // name -> declared type
  for (const TlxMediaColumn& c : kMediaColumns) {
    if (columnsOf.count(c.table) != 0) continue;
    auto& columns = columnsOf[c.table];
    // Table names are our own constants, never input.
    for (const auto& row : db.Query(std::string("PRAGMA table_info(\"") + c.table + "\")")) {
      if (row.size() > 2 && row[1]) columns[platform::FoldCase(*row[1])] = row[2].value_or("");
    }
  }
  std::vector<PresentColumn> present;
  for (std::size_t i = 0; i < kMediaColumns.size(); ++i) {
    const auto& columns = columnsOf[kMediaColumns[i].table];
    const auto found = columns.find(platform::FoldCase(kMediaColumns[i].column));
    if (found != columns.end()) present.push_back({i, ComparesAsBytes(found->second)});
  }
  return present;
}

// One statement of the per-name pass, to be run on each column.
struct Step {
  std::string (*sql)(const TlxMediaColumn&);
  std::vector<std::string> parameters;
};

struct Work {
  // In the order they run: paths first, so that a file that a clash moved is not caught by the
  // name repairs after; then the names, as Ordered() sorts them; then the blanket characters.
  std::vector<Step> steps;
  std::unique_ptr<TlxMediaNameMap> map;  // the same, for one value at a time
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

Work MakeWork(const std::vector<TlxPathRename>& moved, const std::vector<NameRename>& names,
              bool blanket) {
  Work work;
  std::vector<TlxMediaNameMap::Rename> wholeNames;
  std::vector<TlxMediaNameMap::Rename> anywhere;
  for (const TlxPathRename& move : moved) {
    work.steps.push_back({&ReplaceWholeName, {move.from, move.to}});
    wholeNames.push_back({move.from, move.to});
  }
  // Ordered() puts every whole-name rename before the others.
  for (const NameRename& name : names) {
    work.steps.push_back(
        {name.wholeNameOnly ? &ReplaceWholeName : &ReplaceAnywhere, {name.oldName, name.newName}});
    (name.wholeNameOnly ? wholeNames : anywhere).push_back({name.oldName, name.newName});
  }
  if (blanket) {
    for (char character : kBlanketCharacters) {
      work.steps.push_back({&ReplaceCharacter, {std::string(1, character)}});
    }
  }
  work.map = std::make_unique<TlxMediaNameMap>(std::move(wholeNames), std::move(anywhere), blanket);
  return work;
}

// Where the per-name pass failed first, in the order it runs its statements.
struct Failure {
  std::size_t step;
  std::size_t column;  // position among the present columns
  std::string message;
};

void Note(std::optional<Failure>& first, Failure failure) {
  if (!first || std::tie(failure.step, failure.column) < std::tie(first->step, first->column)) {
    first = std::move(failure);
  }
}

// Every statement stands alone, in its own implicit transaction: one that fails costs only
// itself, and the others still run.
std::optional<std::string> PerNamePass(TlxSQLiteConnection& db,
                                       const std::vector<PresentColumn>& columns,
                                       const Work& work) {
  std::optional<std::string> failure;
  for (const Step& step : work.steps) {
    for (const PresentColumn& c : columns) {
      try {
        db.Exec(step.sql(kMediaColumns[c.index]), step.parameters);
      } catch (const Error& e) {
        if (!failure) failure = e.what();
      }
    }
  }
  return failure;
}

constexpr const char* kFunction = "lx_media_fixup";

// Only rows whose value changes are written; compared as bytes, since a NOCASE column would
// hide a change of case.
std::string OnePass(const TlxMediaColumn& c) {
  const std::string column = c.column;
  const std::string fixed = std::string(kFunction) + "(" + column + ")";
  return Head(c) + fixed + " WHERE " + fixed + " IS NOT " + column + " COLLATE BINARY";
}

TlxSQLiteConnection::FunctionResult FixValue(const TlxMediaNameMap& map,
                                             TlxSQLiteConnection::ValueType type,
                                             std::string_view bytes) {
  using Result = TlxSQLiteConnection::FunctionResult;
  if (type != TlxSQLiteConnection::ValueType::Text &&
      type != TlxSQLiteConnection::ValueType::Blob) {
    return {};  // numbers hold neither a delimiter nor a character to replace; NULL stays
  }
  std::string value(bytes);
  bool text = type == TlxSQLiteConnection::ValueType::Text;
  switch (map.Apply(value, text)) {
    case TlxMediaNameMap::Outcome::Unchanged:
      return {};
    case TlxMediaNameMap::Outcome::Changed:
      return {Result::Kind::Text, std::move(value)};
    case TlxMediaNameMap::Outcome::Undecided:
      break;
  }
  return {Result::Kind::Error, "value needs the statements one by one"};
}

// Runs `sql` inside a savepoint: when it fails, only its own changes are undone. Raises the
// error of a savepoint command, which means the transaction itself is gone.
bool RunAlone(TlxSQLiteConnection& db, const std::string& sql,
              const std::vector<std::string>& parameters, std::string& error) {
  db.Exec("SAVEPOINT lx_statement");
  bool done = true;
  try {
    db.Exec(sql, parameters);
  } catch (const Error& e) {
    error = e.what();
    done = false;
  }
  if (!done) db.Exec("ROLLBACK TO lx_statement");
  db.Exec("RELEASE lx_statement");
  return done;
}

// One transaction; per column one statement that applies the whole map to each value, or, where
// that fails, the per-name statements of that column, each alone. Whatever stops the transaction
// itself (a lock, a full disk, a conflict clause that rolls back everything) leaves the database
// as it was, and the per-name pass runs instead, with the outcome it always has.
std::optional<std::string> OnePassWithFallback(TlxSQLiteConnection& db,
                                               const std::vector<PresentColumn>& columns,
                                               const Work& work) {
  const TlxMediaNameMap& map = *work.map;
  const auto encoding = db.Query("PRAGMA encoding");
  const bool utf8 = !encoding.empty() && !encoding[0].empty() && encoding[0][0] == "UTF-8";
  bool defined = false;
  if (map.Exact() && utf8) {
    try {
      defined = db.DefineFunction(kFunction, [&map](auto type, std::string_view bytes) {
        return FixValue(map, type, bytes);
      });
    } catch (const Error&) {
      // Only the statements one by one remain.
    }
  }
  if (!defined) return PerNamePass(db, columns, work);
  std::optional<Failure> first;
  try {
    db.Exec("BEGIN IMMEDIATE");
    for (std::size_t position = 0; position < columns.size(); ++position) {
      const TlxMediaColumn& column = kMediaColumns[columns[position].index];
      std::string error;
      if (columns[position].comparesAsBytes && RunAlone(db, OnePass(column), {}, error)) continue;
      for (std::size_t s = 0; s < work.steps.size(); ++s) {
        const Step& step = work.steps[s];
        if (!RunAlone(db, step.sql(column), step.parameters, error)) {
          Note(first, {s, position, error});
        }
      }
    }
    db.Exec("COMMIT");
  } catch (const Error&) {
    try {
      db.Exec("ROLLBACK");
    } catch (const Error&) {
      // SQLite may have rolled the transaction back itself already.
    }
    if (db.InTransaction()) throw;
    return PerNamePass(db, columns, work);
  }
  if (first) return first->message;
  return std::nullopt;
}

// Runs the work on one database; the first failure, if any.
std::optional<std::string> Patch(const std::string& path, const Work& work, TlxFixupPass pass) {
  try {
    if (!IsSQLiteFile(path)) return std::nullopt;
    TlxSQLiteConnection db(path);
    const std::vector<PresentColumn> columns = PresentColumns(db);
    if (columns.empty()) return std::nullopt;
    if (pass == TlxFixupPass::PerName) return PerNamePass(db, columns, work);
    return OnePassWithFallback(db, columns, work);
  } catch (const Error& e) {
    // The file could not be read, opened, or its tables looked up: locked or damaged.
    return std::string(e.what());
  }
}

}  // namespace

TlxFixupResult FixupMediaDatabases(const std::string& dataFolder, const TlxRenameMap& repaired,
                                   const std::vector<TlxPathRename>& moved, TlxFixupPass pass) {
  TlxFixupResult result;
  // The blanket pass follows any repair, also one of a folder alone: its values hold the
  // folder's old name, which no bare file name covers.
  const Work work = MakeWork(BothDelimiters(moved), BareNameRenames(repaired), !repaired.empty());
  if (work.steps.empty()) return result;
  if (!TProfileSQLite::TryLoad()) {
    result.complete = false;
    return result;
  }

  std::vector<std::string> databases;
  ListDatabases(dataFolder, databases, result.failures);
  for (const std::string& database : databases) {
    if (std::optional<std::string> failure = Patch(database, work, pass)) {
      result.failures.push_back(*failure);
    }
  }
  result.complete = result.failures.empty();
  return result;
}

}  // namespace lx
