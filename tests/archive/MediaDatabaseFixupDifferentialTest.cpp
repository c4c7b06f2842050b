// The one-pass fix-up against the per-name statements it replaces: on identical databases both
// must leave identical contents (every table, every value with its type) and report the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "archive/MediaDatabaseFixup.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "profiles/FileHelpers.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {
namespace {

enum class Kind { Text, Blob, Integer, Real, Null };

// `bytes` is the value written as text whatever the kind, because parameters are bound as strings;
// `kind` picks the cast that gives it its type. The integer 5 is {Integer, "5"}, and for Null the
// bytes don't matter.
struct Value {
  Kind kind = Kind::Text;
  std::string bytes;
};

struct Column {
  std::string name;
  std::string type;  // declared type and constraints
};

struct Table {
  std::string name;
  std::vector<Column> columns;
  // Each row needs one value for each of `columns`; the id that Build puts in front is not among
  // them.
  std::vector<std::vector<Value>> rows;
};

struct Database {
  std::string path;  // below the data folder, "/" between folders
  std::vector<Table> tables;
  std::string extraSql;  // triggers and the like, run after the rows are in
  // While the fix-up runs, another connection holds a transaction on it: "EXCLUSIVE" (no one
  // else reads), "IMMEDIATE" (others read but cannot write), or none ("").
  std::string lock;
};

struct Scenario {
  std::string name;
  std::vector<Database> databases;
  std::vector<TlxPathRename> moved;
  std::set<std::string> shared;
};

// Gives the SQL expression that turns the bound text into a value of `kind`. Each kind uses its
// parameter exactly once by number, so the numbering stays in step with the bound values: the row
// {Integer "5"}, {Null ""} becomes CAST(?1 AS INTEGER), NULLIF(?2, ?2).
std::string ValueSql(Kind kind, int parameter) {
  const std::string p = "?" + std::to_string(parameter);
  switch (kind) {
    case Kind::Text:
      return p;
    case Kind::Blob:
      return "CAST(" + p + " AS BLOB)";
    case Kind::Integer:
      return "CAST(" + p + " AS INTEGER)";
    case Kind::Real:
      return "CAST(" + p + " AS REAL)";
    case Kind::Null:
      break;
  }
  // NULLIF gives NULL when its two arguments are equal. A plain NULL would leave a bound value
  // with no parameter to take it.
  return "NULLIF(" + p + ", " + p + ")";
}

void Build(const std::string& root, const Database& database) {
  const std::string path = root + test::Native(database.path);
  // `root` ends in a delimiter, so even "Main.db" has a folder part to cut at.
  platform::CreateFolderTree(path.substr(0, path.find_last_of("\\/")));
  TlxSQLiteConnection db(path);
  // One transaction spares a commit for each row, and the extra SQL falls inside it too.
  db.Exec("BEGIN");
  for (const Table& table : database.tables) {
    std::string create = "CREATE TABLE " + table.name + "(id INTEGER PRIMARY KEY";
    for (const Column& column : table.columns) create += ", " + column.name + " " + column.type;
    db.Exec(create + ")");
    for (const auto& row : table.rows) {
      // A NULL for an INTEGER PRIMARY KEY lets SQLite number the rows 1, 2, 3 in the order of
      // insertion. Both builds of a scenario therefore get the same ids, and Dump's order by rowid
      // is the order of `rows`.
      std::string insert = "INSERT INTO " + table.name + " VALUES(NULL";
      std::vector<std::string> parameters;
      for (const Value& value : row) {
        parameters.push_back(value.bytes);
        // The value has just been added, so the size is its parameter number, counted from 1.
        insert += ", " + ValueSql(value.kind, static_cast<int>(parameters.size()));
      }
      db.Exec(insert + ")", parameters);
    }
  }
  if (!database.extraSql.empty()) db.ExecScript(database.extraSql);
  db.Exec("COMMIT");
}

// Every table of the database, every row in order, every value as its type and its bytes.
std::string Dump(const std::string& path) {
  TlxSQLiteConnection db(path);
  std::string out;
  for (const auto& table :
       db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const std::string name = table.at(0).value_or("");
    out += "[" + name + "]\n";
    std::vector<std::string> columns;
    for (const auto& row : db.Query("PRAGMA table_info(\"" + name + "\")")) {
      columns.push_back(row.at(1).value_or(""));
    }
    // Starts from an empty string so that each column can be appended in the same way.
    std::string select = "SELECT ''";
    for (const std::string& column : columns) {
      // hex alone would show the integer 5 and the text "5" both as 35; typeof tells them apart as
      // "integer:35" and "text:35". Hex also keeps zero bytes and line breaks from blurring the
      // dump. A NULL column gives "null:" and does not turn the whole line into NULL, since
      // neither function returns NULL for it.
      select += " || typeof(\"" + column + "\") || ':' || hex(\"" + column + "\") || ' '";
    }
    for (const auto& row : db.Query(select + " FROM \"" + name + "\" ORDER BY rowid")) {
      out += row.at(0).value_or("NULL") + "\n";
    }
  }
  return out;
}

struct Outcome {
  std::vector<std::string> dumps;
  bool complete = false;
  std::vector<std::string> failures;  // with the data folder's path taken out
};

// Builds the scenario's databases below `root`, runs one pass over them and collects what it left
// and reported. `root` must end in a delimiter, as paths are joined straight to it. The order
// matters: the locks are taken once everything is built, and released before the dumps are read.
Outcome Run(const Scenario& scenario, const std::string& root, TlxFixupPass pass) {
  platform::CreateFolderTree(root);
  for (const Database& database : scenario.databases) Build(root, database);
  // Keeps the locking connections open across the fix-up; closing one would end its transaction
  // and free the database.
  std::vector<std::unique_ptr<TlxSQLiteConnection>> holders;
  for (const Database& database : scenario.databases) {
    if (database.lock.empty()) continue;
    holders.push_back(std::make_unique<TlxSQLiteConnection>(root + test::Native(database.path)));
    holders.back()->Exec("BEGIN " + database.lock);
    // A database with a lock must therefore have a notes table. The rollback below undoes this
    // write, so "held" does not reach the dump.
    holders.back()->Exec("UPDATE notes SET filename = 'held'");
  }
  const TlxFixupResult result = FixupMediaDatabases(root, scenario.moved, scenario.shared, pass);
  // Has to come before the dumps, which could not read a database that is still held exclusively.
  for (auto& holder : holders) holder->Exec("ROLLBACK");
  holders.clear();
  Outcome outcome;
  outcome.complete = result.complete;
  for (std::string failure : result.failures) {
    // The two passes work in different folders, so a message that names a path would differ even
    // where the failure is the same. With the root replaced, "<data>/Main.db" compares equal for
    // both.
    for (std::size_t at = failure.find(root); at != std::string::npos; at = failure.find(root)) {
      failure.replace(at, root.size(), "<data>/");
    }
    outcome.failures.push_back(failure);
  }
  for (const Database& database : scenario.databases) {
    // The path in front shows which database a mismatch belongs to.
    outcome.dumps.push_back(database.path + "\n" + Dump(root + test::Native(database.path)));
  }
  return outcome;
}

// Each pass gets its own freshly built copy, so neither sees the other's changes. The per-name
// result serves as the expected one; no contents are written down by hand, so a scenario checks
// that the passes agree and not that either is right.
void ExpectSameOutcome(const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  test::TempFolder temp;
  const Outcome perName = Run(scenario, temp / "per-name/", TlxFixupPass::PerName);
  const Outcome onePass = Run(scenario, temp / "one-pass/", TlxFixupPass::OnePass);
  EXPECT_EQ(onePass.complete, perName.complete);
  EXPECT_EQ(onePass.failures, perName.failures);
  // Stops here on a difference, since the loop indexes both lists by the length of one.
  ASSERT_EQ(onePass.dumps.size(), perName.dumps.size());
  for (std::size_t i = 0; i < perName.dumps.size(); ++i) {
    EXPECT_EQ(onePass.dumps[i], perName.dumps[i]);
  }
}

// Templates without rows: Tables and Generator::Make copy a table and fill the copy. The
// initialisers list names and types in the order in which row values are given.
const std::vector<Table> kMediaTables = {
    {"media", {{"filename", "TEXT"}, {"alias_filename", "TEXT"}, {"source_filename", "TEXT"}}, {}},
    {"file_item",
     {{"filename", "TEXT"}, {"alias_filename", "TEXT"}, {"source_filename", "TEXT"}},
     {}},
    {"file", {{"filename", "TEXT"}, {"shared_filename", "TEXT"}}, {}},
    {"resource_image", {{"original_filename", "TEXT"}}, {}},
    {"resource_video", {{"original_filename", "TEXT"}}, {}},
    {"resource_audio", {{"original_filename", "TEXT"}}, {}},
    {"resource_powerpoint", {{"original_filename", "TEXT"}}, {}},
    {"notes", {{"filename", "TEXT"}}, {}},
};

// The media tables (those named, or all), every column holding `values` row by row.
std::vector<Table> Tables(const std::vector<std::string>& values,
                          const std::vector<std::string>& only = {}) {
  std::vector<Table> tables;
  // Taken by value, so the rows and the final move touch the copy and leave the shared template
  // empty.
  for (Table table : kMediaTables) {
    if (!only.empty() && std::find(only.begin(), only.end(), table.name) == only.end()) continue;
    for (const std::string& value : values) {
      table.rows.push_back(std::vector<Value>(table.columns.size(), Value{Kind::Text, value}));
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

class MediaDatabaseFixupDifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TProfileSQLite::Unload();
    TProfileSQLite::ResetSearch();
    // A fatal failure in SetUp keeps the test body from running, so no scenario starts without a
    // loaded library.
    ASSERT_TRUE(TProfileSQLite::TryLoad());
  }
  void TearDown() override { TProfileSQLite::Unload(); }
};

// The cases the fix-up was built around, each as one scenario.
TEST_F(MediaDatabaseFixupDifferentialTest, KnownCases) {
  // Names that go wrong if they are pasted into a statement or read as a pattern: a quote that
  // ends a literal, the LIKE wildcards % and _, control characters, a zero byte and a backslash.
  // The control-character literal is split because "\x01b" would be read as one escape, and the
  // zero byte is added as a char because a C string would end there.
  const std::string hostileNames[] = {"x'; DROP TABLE file; --:1.jpg",
                                      "%:.jpg",
                                      "_:_.jpg",
                                      "a\x01"
                                      "b\tc\n:\x1f.jpg",
                                      std::string("nul") + '\0' + ":.jpg",
                                      "back\\slash:\".jpg"};
  std::vector<Scenario> scenarios;
  // With the zero byte among them the statements run one by one; without it, in one pass.
  for (const bool withZeroByte : {true, false}) {
    Scenario s{withZeroByte ? "hostile names" : "hostile names but the zero byte", {}, {}, {}};
    // None of these is a moved name. If a pass read "%:.jpg" or "_:_.jpg" as a pattern, or took a
    // lone "%" or "_" for one, rows could change that should stay.
    std::vector<std::string> values = {"Resources\\Images\\other.jpg", "%", "_", "'", "", "x"};
    for (const std::string& name : hostileNames) {
      if (!withZeroByte && name.find('\0') != std::string::npos) continue;
      const std::string repaired = SanitizeFileName(name);
      s.moved.push_back({"Top/" + name, "Top/" + repaired});
      s.moved.push_back({"Resources/Images/" + name, "Resources/Images/" + repaired});
      // The name alone, as the end of a path with backslashes where the rename has "/", and in the
      // middle of other text.
      for (const std::string& v :
           {name, "Resources\\Images\\" + name, "before " + name + " after"}) {
        values.push_back(v);
      }
    }
    s.moved.push_back({"O'Brien:1.jpg", "O'Brien-1.jpg"});
    values.push_back("O'Brien:1.jpg");
    // Differs from the moved name in case alone, so the passes must agree on how case counts.
    values.push_back("o'brien:1.jpg");
    s.databases.push_back({"Main.db", Tables(values), "", ""});
    scenarios.push_back(std::move(s));
  }
  {
    Scenario s{"names inside other names, device names, moved files, drives", {}, {}, {}};
    // Renames that can get in each other's way. "a<b.jpg" is also the tail of "x<a<b.jpg" and
    // "<a<b.jpg", whose new names follow different patterns. "p/c<d/e.jpg" changes a folder and
    // keeps the file name. "top.jpg" becomes "top_1.jpg", itself the old name of the next rename,
    // so the result depends on the order in which they are applied.
    s.moved = {{"p/1/a<b.jpg", "p/1/a-b.jpg"},
               {"p/2/x<a<b.jpg", "p/2/x-a-b.jpg"},
               {"p/3/<a<b.jpg", "p/3/-a-b_1.jpg"},
               {"p/CON.jpg", "p/CON_.jpg"},
               {"p/abc.", "p/abc-"},
               {"p/y/a<b.jpg", "p/y/a-b.jpg"},
               {"p/c<d/e.jpg", "p/c-d/e.jpg"},
               {"R/V/Welcome.mp4", "R/V/Welcome_1.mp4"},
               {"top.jpg", "top_1.jpg"},
               {"top_1.jpg", "top_2.jpg"}};
    // Bare file names, not paths: the last parts of the old paths "p/3/<a<b.jpg" and
    // "p/c<d/e.jpg".
    s.shared = {"<a<b.jpg", "e.jpg"};
    // Hits stand beside near misses: "ICON.jpg" and "stop.jpg" end in a moved name without being
    // it, "CON.jpg.bak" begins with one, and "XR\V\Welcome.mp4" has one letter too many before the
    // path. The later values mix forbidden characters with drive and extended prefixes, where the
    // colon of "C:" or the "?" of "\\?\" belongs to the prefix; some prefixes have nothing after
    // them.
    const std::vector<std::string> values = {"a<b.jpg",
                                             "x<a<b.jpg",
                                             "Images\\<a<b.jpg",
                                             "ya<b.jpg",
                                             "CON.jpg",
                                             "Images/CON.jpg",
                                             "ICON.jpg",
                                             "con.jpg",
                                             "CON.jpg.bak",
                                             "abc.",
                                             "abc.jpg",
                                             "x\\abc.",
                                             "C:\\P Data\\R\\V\\Welcome.mp4",
                                             "R/V/Welcome.mp4",
                                             "C:\\P Data\\R\\V\\welcome.mp4",
                                             "XR\\V\\Welcome.mp4",
                                             "top.jpg",
                                             "stop.jpg",
                                             "top_1.jpg",
                                             "c<d",
                                             "x|y.png",
                                             "a*b?\"c:d|e",
                                             "C:\\x:y.png",
                                             "d:/a?b",
                                             "\\\\?\\E:\\f?.png",
                                             "\\\\?\\UNC\\s\\g?.png",
                                             "\\\\.\\C:\\h|.png",
                                             "C:",
                                             "1:\\x",
                                             "\\\\?\\",
                                             "\\\\?\\C:"};
    s.databases.push_back({"Main.db", Tables(values), "", ""});
    s.databases.push_back({"Sub/Deeper/MEDIA.DB", Tables(values, {"media"}), "", ""});
    s.databases.push_back({"Sub/other.db", Tables(values, {"notes"}), "", ""});
    // Tables is called without a selection for these two, which gives them the notes table that
    // Run writes to when it takes the lock.
    s.databases.push_back({"locked.db", Tables(values), "", "EXCLUSIVE"});
    s.databases.push_back({"written.db", Tables(values), "", "IMMEDIATE"});
    scenarios.push_back(std::move(s));
  }
  {
    // Constraints that make some statements fail: the failing ones cost only themselves, and
    // the first failure in statement order is the one reported.
    Scenario s{"constraints", {}, {}, {}};
    s.moved = {{"p/a:b.jpg", "p/a-b.jpg"},
               {"p/q?.jpg", "p/q-.jpg"},
               {"x.jpg", "y.jpg"},
               {"y.jpg", "z.jpg"}};
    // Each column refuses something else. In `filename`, "a:b.jpg" cannot become "a-b.jpg" while
    // another row holds that, and "x.jpg" cannot become "y.jpg" until that row has moved on. The
    // CHECK on `alias_filename` refuses "q-.jpg". In `source_filename`, "a-b.jpg" clashes with
    // "A-B.JPG" and "z.jpg" with "Z.JPG", as case is ignored.
    Table media{"media",
                {{"filename", "TEXT UNIQUE"},
                 {"alias_filename", "TEXT CHECK (alias_filename NOT GLOB '*q-*')"},
                 {"source_filename", "TEXT COLLATE NOCASE UNIQUE"}},
                {}};
    const std::vector<std::string> names = {"a:b.jpg", "a-b.jpg", "x.jpg",
                                            "y.jpg",   "q?.jpg",  "A:B.jpg"};
    // A list of its own, because "a:b.jpg" and "A:B.jpg" from `names` are equal without case and
    // would already fail on insertion. Both lists are read by the same index and must stay equally
    // long.
    const std::vector<std::string> caseless = {"a:b.jpg", "x.jpg",   "y.jpg",
                                               "q?.jpg",  "A-B.JPG", "Z.JPG"};
    for (std::size_t i = 0; i < names.size(); ++i) {
      media.rows.push_back(
          {{Kind::Text, names[i]}, {Kind::Text, names[i]}, {Kind::Text, caseless[i]}});
    }
    s.databases.push_back({"Main.db", {media}, "", ""});
    scenarios.push_back(std::move(s));
  }
  {
    // Column types beyond TEXT: no type, BLOB, a number type that compares "5" with 5.
    Scenario s{"column types", {}, {}, {}};
    // "7", "5" and "1.5" are file names that look like numbers, so they can meet values stored as
    // numbers.
    s.moved = {{"p/a:b.jpg", "p/a-b.jpg"}, {"p/7", "p/7_1"}, {"5", "5_1"}, {"1.5", "x"}};
    // SQLite converts on insertion by the declared type: the text "5" stays text in `filename`,
    // which has none, and becomes the integer 5 in `shared_filename`. BLOB converts nothing, and
    // NUMERIC turns number-like text into a number. Blobs keep their type in all four columns.
    Table file{"file", {{"filename", ""}, {"shared_filename", "INTEGER"}}, {}};
    Table image{"resource_image", {{"original_filename", "BLOB"}}, {}};
    Table video{"resource_video", {{"original_filename", "NUMERIC"}}, {}};
    const std::vector<Value> values = {{Kind::Integer, "5"},    {Kind::Real, "1.5"},
                                       {Kind::Text, "5"},       {Kind::Text, "7"},
                                       {Kind::Integer, "7"},    {Kind::Blob, "a:b.jpg"},
                                       {Kind::Blob, "C:\\x?y"}, {Kind::Blob, "keep.jpg"},
                                       {Kind::Null, ""},        {Kind::Text, "dir\\a:b.jpg"}};
    for (const Value& v : values) {
      file.rows.push_back({v, v});
      image.rows.push_back({v});
      video.rows.push_back({v});
    }
    s.databases.push_back({"Main.db", {file, image, video}, "", ""});
    scenarios.push_back(std::move(s));
  }
  for (const Scenario& scenario : scenarios) ExpectSameOutcome(scenario);
}

// Values and renames built at random from the pieces that matter: names and their repaired
// forms, parts of them, delimiters, drive and extended prefixes, the blanket characters, bytes
// outside ASCII, zero bytes, and values of every type.
class Generator {
 public:
  // `oddBytes`: values may hold zero bytes and broken UTF-8 sequences, which SQL's character
  // functions read differently from the bytes.
  Generator(unsigned seed, bool oddBytes) : fRandom_(seed), fOddBytes_(oddBytes) {}

  // Draws the renames first and the tables after them, because RandomValue picks its parts from
  // the names collected in fNames_. Each draw advances the same generator, so adding, removing or
  // reordering one changes everything after it for a given seed.
  Scenario Make(int index) {
    Scenario s{"random " + std::to_string(index), {}, {}, {}};
    const int names = 4 + Below(16);
    for (int i = 0; i < names; ++i) {
      const std::string old = Name();
      std::string repaired = SanitizeFileName(old);
      switch (Below(6)) {
        case 0:
          repaired += "_1";  // numbered against a clash: whole names only
          break;
        case 1:
          repaired = old + "_";  // a device name or such, nothing forbidden in it
          break;
        default:
          break;
      }
      fNames_.push_back(old);
      // With the new form in the pool too, values also hold names that look already repaired.
      fNames_.push_back(repaired);
      const std::string folder = Below(5) == 0 ? "" : "R/";
      s.moved.push_back({folder + old, folder + repaired});
      if (Below(4) == 0) s.shared.insert(old);
      if (Below(3) == 0) {
        // Moves the same file name in a second folder, so one bare name belongs to two renames;
        // "R\I/" mixes both delimiters in a path.
        const std::string folder = Below(2) ? "Resources/" : "R\\I/";
        s.moved.push_back({folder + old, folder + repaired});
        // Makes a chain: the new path of the rename just added is the old path of this one.
        if (Below(3) == 0) s.moved.push_back({folder + repaired, folder + repaired + "_2"});
      }
    }
    const char* types[] = {"TEXT", "TEXT COLLATE NOCASE", "", "BLOB", "VARCHAR(260)", "INTEGER"};
    for (int d = 0; d < 2; ++d) {
      Database database{d == 0 ? "Main.db" : "Sub/MEDIA.DB", {}, "", ""};
      for (Table table : kMediaTables) {
        // A database may lack some media tables, notes among them; the lock is left empty here, so
        // Run does not need that one.
        if (Below(6) == 0) continue;
        // Three columns in four choose between the two TEXT types, the fourth among all six, so
        // the other types turn up but stay rare.
        for (Column& column : table.columns) column.type = types[Below(Below(4) == 0 ? 6 : 2)];
        for (int r = 0; r < 30; ++r) {
          std::vector<Value> row;
          for (std::size_t c = 0; c < table.columns.size(); ++c) row.push_back(RandomValue());
          table.rows.push_back(std::move(row));
        }
        database.tables.push_back(std::move(table));
      }
      s.databases.push_back(std::move(database));
    }
    return s;
  }

 private:
  // Gives 0 to n - 1, so `n` must be at least 1. The standard fixes the output of mt19937 but not
  // of the distribution, so a seed may give other scenarios with another standard library.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(fRandom_); }

  std::string Piece() {
    static const char* pieces[] = {"a",   "b", "Song", " ", ".",  "..", "'", "%", "_",  "-",   "é",
                                   "CON", ":", "*",    "?", "\"", "|",  "<", ">", "\t", "\x1f"};
    return pieces[Below(std::size(pieces))];
  }

  std::string Name() {
    std::string name;
    // At least one piece, so a name is never empty.
    const int pieces = 1 + Below(5);
    for (int i = 0; i < pieces; ++i) name += Piece();
    if (Below(2)) name += ".jpg";
    return name;
  }

  std::string Part() {
    // Two draws in three use a name from the renames, so that many values have something to match.
    if (!fNames_.empty() && Below(3) != 0) {
      const std::string& name = fNames_[Below(static_cast<int>(fNames_.size()))];
      if (Below(4) != 0 || name.size() < 2) return name;
      const int from = Below(static_cast<int>(name.size()));
      // `from` stays below the size and the length runs from 1 to what is left, so the part is
      // never empty: of 5 bytes, from 3, it takes 1 or 2.
      return name.substr(from, 1 + Below(static_cast<int>(name.size()) - from));
    }
    // Without odd bytes the fixed 3 leads to the default, an ordinary piece; with them, three
    // draws in eight give an odd byte.
    switch (fOddBytes_ ? Below(8) : 3) {
      case 0:
        return "\xC3";  // a sequence cut short
      case 1:
        return "\x80";  // a continuation byte on its own
      case 2:
        return std::string(1, '\0');
      default:
        return Piece();
    }
  }

  Value RandomValue() {
    switch (Below(12)) {
      case 0:
        return {Kind::Null, ""};
      case 1:
        return {Kind::Integer, std::to_string(Below(10))};
      case 2:
        return {Kind::Real, "1.5"};
      default:
        break;
    }
    // The empty prefix stands twice to be drawn twice as often. "x:" and the last entry are
    // prefixes without their closing delimiter, which the first part may or may not supply.
    static const char* prefixes[] = {
        "",        "",   "C:\\", "d:/", "\\\\?\\C:\\", "\\\\.\\", "\\\\?\\UNC\\s\\",
        "//?/e:/", "x:", "\\\\?"};
    std::string value = prefixes[Below(std::size(prefixes))];
    const int parts = 1 + Below(4);
    for (int i = 0; i < parts; ++i) {
      // Parts after the first always get a delimiter, the first in one case of three. After "C:\"
      // that gives a doubled delimiter, and after no prefix a path that starts with one.
      if (i > 0 || Below(3) == 0) value += Below(2) ? "\\" : "/";
      value += Part();
    }
    return {Below(6) == 0 ? Kind::Blob : Kind::Text, value};
  }

  std::mt19937 fRandom_;
  bool fOddBytes_;
  std::vector<std::string> fNames_;
};

TEST_F(MediaDatabaseFixupDifferentialTest, RandomCases) {
  for (int i = 0; i < 16; ++i) {
    // A new generator for each case makes it independent of the others: "random 7" in a failure's
    // trace is seed 1007 and can be run alone. Cases 3, 7, 11 and 15 are the ones with odd bytes.
    Generator generator(1000u + static_cast<unsigned>(i), i % 4 == 3);
    ExpectSameOutcome(generator.Make(i));
  }
}

}  // namespace
}  // namespace lx
