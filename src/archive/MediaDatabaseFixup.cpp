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
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {

namespace {

bool HasDatabaseExtension(const std::string& name) {
  return platform::EqualsIgnoringAsciiCase(platform::ExtensionOf(name), ".db");
}

// Every "*.db" file below `folder`, depth first in the order the system lists them, and the path
// below the data folder of every file (`relative`, "/"-separated, is `folder`'s). Links are not
// followed: the fix-up writes only inside the data folder. A folder that cannot be listed, or
// whose listing breaks off, is noted in `failures`: databases in it would go unpatched.
void ListDatabases(const std::string& folder, const std::string& relative,
                   std::vector<std::string>& found, std::vector<std::string>& files,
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
        subfolders.push_back(entry.name);
        continue;
      }
      files.push_back(relative + entry.name);
      if (HasDatabaseExtension(entry.name)) found.push_back(prefix + entry.name);
    }
  } catch (const Error& e) {
    failures.push_back(e.what());
  }
  for (const std::string& subfolder : subfolders) {
    ListDatabases(prefix + subfolder, relative + subfolder + "/", found, files, failures);
  }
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
// A value names the file ?1 when it is ?1 or ends in a folder delimiter followed by ?1; it is
// compared exactly (binary, whatever the column's collation), since the file a clash moved may
// differ from the one that kept its name only in case.
// Whether the value is the path ?n or ends in a folder delimiter followed by it.
std::string NamesPath(const std::string& column, std::size_t n) {
  const std::string p = "?" + std::to_string(n);
  return "(" + column + " = " + p + " COLLATE BINARY OR (substr(" + column + ", -length(" + p +
         ")) = " + p + " COLLATE BINARY AND substr(" + column + ", -length(" + p +
         ") - 1, 1) IN ('\\', '/')))";
}

// The value's end ?1 becomes ?2 unless the value names one of the other files whose paths end in
// ?1 (?3 on, `others` of them).
std::string ReplaceWholeName(const TlxMediaColumn& c, std::size_t others) {
  const std::string column = c.column;
  std::string sql = Head(c) + "substr(" + column + ", 1, length(" + column +
                    ") - length(?1)) || ?2 WHERE " + NamesPath(column, 1);
  for (std::size_t i = 0; i < others; ++i) sql += " AND NOT " + NamesPath(column, 3 + i);
  return sql;
}

// A value that is ?1 as a whole (a file named without its folder) becomes ?2; compared exactly,
// as in ReplaceWholeName.
std::string ReplaceWholeValue(const TlxMediaColumn& c, std::size_t) {
  const std::string column = c.column;
  return Head(c) + "?2 WHERE " + column + " = ?1 COLLATE BINARY";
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
  std::string (*sql)(const TlxMediaColumn&, std::size_t others);
  std::vector<std::string> parameters;
  std::string Sql(const TlxMediaColumn& c) const {
    return sql(c, parameters.size() < 2 ? 0 : parameters.size() - 2);
  }
};

struct Work {
  // In the order they run (RunOrder): the moved files' paths, the longer first, then the bare
  // names, but each after those that could take its result for their own old name.
  std::vector<Step> steps;
  std::unique_ptr<TlxMediaNameMap> map;  // the same, for one value at a time
};

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A moved file's path with the paths the other files had that end in it ("Images/a.jpg" for
// "a.jpg"): a value naming one of those names another file.
struct PathRename {
  std::string from;
  std::string to;
  std::vector<std::string> others;
};

std::vector<PathRename> WithOtherPaths(const std::vector<TlxPathRename>& moved,
                                       const std::vector<std::string>& oldPaths) {
  std::map<std::string, std::size_t> byFrom;
  for (std::size_t i = 0; i < moved.size(); ++i) byFrom.emplace(moved[i].from, i);
  std::vector<std::set<std::string>> others(moved.size());
  const auto note = [&](const std::string& path) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      const auto found = byFrom.find(path.substr(slash + 1));
      if (found != byFrom.end()) others[found->second].insert(path);
    }
  };
  for (const std::string& path : oldPaths) note(path);
  std::vector<PathRename> result;
  for (std::size_t i = 0; i < moved.size(); ++i) {
    result.push_back({moved[i].from, moved[i].to, {others[i].begin(), others[i].end()}});
  }
  return result;
}

// Each rename with "\\" between the parts, and with "/" too where that differs, the longer
// old paths first; the other paths in both forms.
std::vector<PathRename> BothDelimiters(std::vector<PathRename> moved) {
  std::vector<PathRename> result;
  for (PathRename& move : moved) {
    std::vector<std::string> others;
    for (const std::string& other : move.others) {
      others.push_back(Backslashed(other));
      if (others.back() != other) others.push_back(other);
    }
    move.others = others;
    PathRename backslashed{Backslashed(move.from), Backslashed(move.to), others};
    const bool same = backslashed.from == move.from && backslashed.to == move.to;
    result.push_back(std::move(backslashed));
    if (!same) result.push_back(std::move(move));
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const auto& a, const auto& b) { return a.from.size() > b.from.size(); });
  return result;
}

// A moved file named by its name alone: the value tells no folder, so it is taken for the file
// when no other file of the profile bears that name (`shared` lists those that do), or when all
// that do went to the same new name. A file at the top of the folder is named so by its path;
// such a value names it, not a file further down.
std::vector<TlxPathRename> BareNames(const std::vector<TlxPathRename>& moved,
                                     const std::set<std::string>& shared,
                                     const std::set<std::string>& oldPaths) {
  std::vector<TlxPathRename> result;
  std::set<std::string> seen;
  for (const TlxPathRename& move : moved) {
    if (move.from.find('/') == std::string::npos) continue;
    if (oldPaths.count(platform::LastMemberPart(move.from)) != 0) continue;
    std::string oldName = platform::LastMemberPart(move.from);
    std::string newName = platform::LastMemberPart(move.to);
    if (oldName == newName || shared.count(oldName) != 0 || !seen.insert(oldName).second) continue;
    result.push_back({std::move(oldName), std::move(newName)});
  }
  return result;
}

// The paths the files of the folder had in the archive: those found now, with the moved files'
// old paths for their new ones.
std::set<std::string> OldPaths(const std::vector<TlxPathRename>& moved,
                               const std::vector<std::string>& files) {
  std::set<std::string> paths(files.begin(), files.end());
  for (const TlxPathRename& move : moved) paths.erase(move.to);
  for (const TlxPathRename& move : moved) paths.insert(move.from);
  return paths;
}

bool IsDelimiter(char c) {
  return c == '\\' || c == '/';
}

// The starts of `text` and of each of its ends after a delimiter.
std::vector<std::size_t> PathStarts(const std::string& text) {
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDelimiter(text[i])) starts.push_back(i + 1);
  }
  return starts;
}

// The renames in the order they run. Each sees the values as the ones before left them, so a
// rename whose new name another's old name could take for its own (a new path ending in another
// file's old path, a new name that is another's old one) runs after that other: then nothing is
// renamed twice. Otherwise they keep their order.
std::vector<std::size_t> RunOrder(const std::vector<TlxMediaNameMap::Rename>& renames) {
  std::map<std::string, std::vector<std::size_t>> byOld;   // old name -> renames
  std::map<std::string, std::vector<std::size_t>> byTail;  // an end of an old name -> renames
  for (std::size_t j = 0; j < renames.size(); ++j) {
    const std::string& old = renames[j].oldName;
    byOld[old].push_back(j);
    for (std::size_t start : PathStarts(old)) {
      if (start != 0) byTail[old.substr(start)].push_back(j);
    }
  }
  std::vector<std::set<std::size_t>> after(renames.size());  // j -> the renames to run after j
  std::vector<std::size_t> waiting(renames.size(), 0);
  const auto precede = [&](std::size_t j, std::size_t i) {
    if (j != i && after[j].insert(i).second) ++waiting[i];
  };
  for (std::size_t i = 0; i < renames.size(); ++i) {
    const std::string& result = renames[i].newName;
    for (std::size_t start : PathStarts(result)) {
      const auto found = byOld.find(result.substr(start));
      if (found == byOld.end()) continue;
      for (std::size_t j : found->second) {
        if (start == 0 || !renames[j].wholeValueOnly) precede(j, i);
      }
    }
    // Whatever stands before the renamed end may complete another old name.
    if (const auto found = byTail.find(result);
        found != byTail.end() && !renames[i].wholeValueOnly) {
      for (std::size_t j : found->second) precede(j, i);
    }
  }
  std::vector<std::size_t> order;
  std::set<std::size_t> ready;
  for (std::size_t i = 0; i < renames.size(); ++i) {
    if (waiting[i] == 0) ready.insert(i);
  }
  std::vector<bool> done(renames.size(), false);
  while (!ready.empty()) {
    const std::size_t j = *ready.begin();
    ready.erase(ready.begin());
    order.push_back(j);
    done[j] = true;
    for (std::size_t i : after[j]) {
      if (--waiting[i] == 0) ready.insert(i);
    }
  }
  // Renames that wait for each other (no import makes such) keep their order.
  for (std::size_t i = 0; i < renames.size(); ++i) {
    if (!done[i]) order.push_back(i);
  }
  return order;
}

Work MakeWork(const std::vector<TlxPathRename>& moved, const std::set<std::string>& shared,
              const std::vector<std::string>& files) {
  std::vector<TlxMediaNameMap::Rename> renames;
  const std::set<std::string> oldPaths = OldPaths(moved, files);
  for (PathRename& move :
       BothDelimiters(WithOtherPaths(moved, {oldPaths.begin(), oldPaths.end()}))) {
    renames.push_back({std::move(move.from), std::move(move.to), false, std::move(move.others)});
  }
  // A name alone that holds a backslash reads as a path too ("a\\b.jpg"); it is the name of
  // its file, not the path of another.
  std::map<std::string, std::vector<std::size_t>> byOld;
  for (std::size_t i = 0; i < renames.size(); ++i) byOld[renames[i].oldName].push_back(i);
  for (TlxPathRename& name : BareNames(moved, shared, oldPaths)) {
    for (std::size_t start : PathStarts(name.from)) {
      const auto found = byOld.find(name.from.substr(start));
      if (found == byOld.end()) continue;
      for (std::size_t i : found->second) renames[i].unless.push_back(name.from);
    }
    renames.push_back({std::move(name.from), std::move(name.to), true, {}});
  }
  Work work;
  std::vector<TlxMediaNameMap::Rename> ordered;
  for (std::size_t i : RunOrder(renames)) {
    const TlxMediaNameMap::Rename& r = renames[i];
    std::vector<std::string> parameters = {r.oldName, r.newName};
    parameters.insert(parameters.end(), r.unless.begin(), r.unless.end());
    work.steps.push_back(
        {r.wholeValueOnly ? &ReplaceWholeValue : &ReplaceWholeName, std::move(parameters)});
    ordered.push_back(r);
  }
  work.map = std::make_unique<TlxMediaNameMap>(std::move(ordered));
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
        db.Exec(step.Sql(kMediaColumns[c.index]), step.parameters);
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
    return {};  // numbers never equal a name given as text, nor does any end of them; NULL stays
  }
  std::string value(bytes);
  switch (map.Apply(value, type == TlxSQLiteConnection::ValueType::Text)) {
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
        if (!RunAlone(db, step.Sql(column), step.parameters, error)) {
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

TlxFixupResult FixupMediaDatabases(const std::string& dataFolder,
                                   const std::vector<TlxPathRename>& moved,
                                   const std::set<std::string>& sharedNames, TlxFixupPass pass) {
  TlxFixupResult result;
  if (moved.empty()) return result;
  if (!TProfileSQLite::TryLoad()) {
    result.complete = false;
    return result;
  }

  std::vector<std::string> databases;
  std::vector<std::string> files;
  ListDatabases(dataFolder, "", databases, files, result.failures);
  const Work work = MakeWork(moved, sharedNames, files);
  for (const std::string& database : databases) {
    if (std::optional<std::string> failure = Patch(database, work, pass)) {
      result.failures.push_back(*failure);
    }
  }
  result.complete = result.failures.empty();
  return result;
}

}  // namespace lx
