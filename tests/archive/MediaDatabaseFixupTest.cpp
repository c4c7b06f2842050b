#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "TempFolder.h"
#include "archive/MediaDatabaseFixup.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/FileHelpers.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {
namespace {

// The host's media tables, and one table of its own that the fix-up must never touch.
const std::map<std::string, std::vector<std::string>> kTables = {
    {"media", {"filename", "alias_filename", "source_filename"}},
    {"file_item", {"filename", "alias_filename", "source_filename"}},
    {"file", {"filename", "shared_filename"}},
    {"resource_image", {"original_filename"}},
    {"resource_video", {"original_filename"}},
    {"resource_audio", {"original_filename"}},
    {"resource_powerpoint", {"original_filename"}},
    {"notes", {"filename"}},
};

// Every value of every column of every table, by "table.column".
using Contents = std::map<std::string, std::vector<std::string>>;

// A database with the given tables, each column of each holding `values`, one row per value.
void MakeDatabase(const std::string& path, const std::vector<std::string>& values,
                  const std::vector<std::string>& tables = {}) {
  TlxSQLiteConnection db(path);
  db.Exec("BEGIN");
  for (const auto& [table, columns] : kTables) {
    if (!tables.empty() && std::find(tables.begin(), tables.end(), table) == tables.end()) {
      continue;
    }
    std::string create = "CREATE TABLE " + table + "(id INTEGER PRIMARY KEY";
    std::string insert = "INSERT INTO " + table + " VALUES(NULL";
    for (const std::string& column : columns) {
      create += ", " + column + " TEXT";
      insert += ", ?1";
    }
    db.Exec(create + ")");
    for (const std::string& value : values) db.Exec(insert + ")", {value});
  }
  db.Exec("COMMIT");
}

Contents Read(const std::string& path) {
  TlxSQLiteConnection db(path);
  Contents contents;
  for (const auto& [table, columns] : kTables) {
    for (const std::string& column : columns) {
      std::vector<TlxSQLiteConnection::Row> rows;
      try {
        rows = db.Query("SELECT " + column + " FROM " + table + " ORDER BY id");
      } catch (const Error&) {
        continue;  // a database without this table
      }
      auto& values = contents[table + "." + column];
      for (const auto& row : rows) values.push_back(row.at(0).value_or("NULL"));
    }
  }
  return contents;
}

// What the media columns should hold: `values` as changed by `change`; the other table as it was.
Contents Expected(const std::vector<std::string>& values,
                  const std::function<std::string(const std::string&)>& change) {
  Contents contents;
  for (const auto& [table, columns] : kTables) {
    for (const std::string& column : columns) {
      auto& out = contents[table + "." + column];
      for (const std::string& value : values)
        out.push_back(table == "notes" ? value : change(value));
    }
  }
  return contents;
}

class MediaDatabaseFixupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TProfileSQLite::Unload();
    TProfileSQLite::ResetSearch();
    ASSERT_TRUE(TProfileSQLite::TryLoad());
  }
  void TearDown() override {
    TProfileSQLite::Unload();
    TProfileSQLite::ResetSearch();
  }

  // Runs the fix-up on a data folder holding one database with `values`, and returns what the
  // database holds afterwards.
  Contents FixOne(const std::vector<std::string>& values, const std::vector<TlxPathRename>& moved,
                  const std::set<std::string>& shared = {}) {
    test::TempFolder folder;
    const std::string db = folder / "data/Main.db";
    test::MakeFolder(folder / "data");
    MakeDatabase(db, values);
    const TlxFixupResult result = FixupMediaDatabases(folder / "data", moved, shared);
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.failures.empty());
    return Read(db);
  }

  test::TempFolder temp_;
};

TEST_F(MediaDatabaseFixupTest, RenamesAnApostropheNameInAllTwelveColumns) {
  const std::vector<TlxPathRename> moved = {
      {"Resources/Images/O'Brien:1.jpg", "Resources/Images/O'Brien-1.jpg"}};
  const std::vector<std::string> values = {"Resources\\Images\\O'Brien:1.jpg", "O'Brien:1.jpg",
                                           "O'Brien.jpg", "o'brien:1.jpg"};
  const std::vector<std::string> after = {"Resources\\Images\\O'Brien-1.jpg", "O'Brien-1.jpg",
                                          "O'Brien.jpg", "o'brien:1.jpg"};
  EXPECT_EQ(FixOne(values, moved), Expected(values, [&](const std::string& v) {
              const auto at = std::find(values.begin(), values.end(), v) - values.begin();
              return after[static_cast<std::size_t>(at)];
            }));
}

// Member names come from the archive. Whatever they hold, the statements change the rows that
// name the moved file and nothing else: no other row, no other table, no schema.
TEST_F(MediaDatabaseFixupTest, NoNameChangesWhatAStatementDoes) {
  const std::vector<std::string> hostile = {
      "x'; DROP TABLE file; --:1.jpg",
      "x'), filename = ('y:.jpg",
      "x')||(SELECT name FROM sqlite_master)||(':.jpg",
      "%:.jpg",
      "_:_.jpg",
      "a;b:c.jpg",
      "--:.jpg",
      "a*:*b.jpg",
      "a\x01"
      "b\tc\n:\x1f.jpg",
      std::string("nul") + '\0' + ":.jpg",
      "back\\slash:\".jpg",
  };
  const std::vector<std::string> bystanders = {
      "Resources\\Images\\other.jpg", "plain.jpg", "%", "_", "'", "a-b.jpg", "x", "nul", ""};
  for (const std::string& name : hostile) {
    SCOPED_TRACE(name);
    const std::string repaired = SanitizeFileName(name);
    const std::string folder = "Resources\\Images\\";
    std::vector<std::string> values = bystanders;
    for (const std::string& v : {name, folder + name, "before " + name + " after"}) {
      values.push_back(v);
    }
    test::TempFolder data;
    const std::string db = data / "Main.db";
    MakeDatabase(db, values);
    ASSERT_TRUE(FixupMediaDatabases(data.Path(),
                                    {{"Resources/Images/" + name, "Resources/Images/" + repaired}})
                    .complete);
    EXPECT_EQ(Read(db), Expected(values, [&](const std::string& v) {
                if (v == name) return repaired;
                if (v == folder + name) return folder + repaired;
                return v;
              }));
  }
}

// A value names a moved file when it is the file's path, ends in a delimiter and that path, or
// is its name alone and no other file of the profile bears it. Names that merely contain the old
// one, or hold it as a part elsewhere, are other files.
TEST_F(MediaDatabaseFixupTest, OnlyValuesNamingAMovedFileChange) {
  const std::vector<TlxPathRename> moved = {{"1/a<b.jpg", "1/a-b.jpg"},
                                            {"2/x<a<b.jpg", "2/x-a-b.jpg"},
                                            {"p/CON.jpg", "p/CON_.jpg"},
                                            {"p/abc.", "p/abc-"},
                                            {"top:.jpg", "top-.jpg"}};
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a<b.jpg", "a-b.jpg"},
      {"x<a<b.jpg", "x-a-b.jpg"},
      {"ya<b.jpg", "ya<b.jpg"},
      {"Images\\a<b.jpg", "Images\\a<b.jpg"},
      {"1\\a<b.jpg", "1\\a-b.jpg"},
      {"C:\\P Data\\2/x<a<b.jpg", "C:\\P Data\\2/x-a-b.jpg"},
      {"X1\\a<b.jpg", "X1\\a<b.jpg"},
      {"CON.jpg", "CON_.jpg"},
      {"p/CON.jpg", "p/CON_.jpg"},
      {"ICON.jpg", "ICON.jpg"},
      {"con.jpg", "con.jpg"},
      {"CON.jpg.bak", "CON.jpg.bak"},
      {"Images\\CON.jpg", "Images\\CON.jpg"},
      {"abc.", "abc-"},
      {"abc.jpg", "abc.jpg"},
      {"x\\p\\abc.", "x\\p\\abc-"},
      {"top:.jpg", "top-.jpg"},
      {"D:\\Shows\\top:.jpg", "D:\\Shows\\top-.jpg"},
      {"\\\\?\\UNC\\srv\\top:.jpg", "\\\\?\\UNC\\srv\\top-.jpg"},
      {"top:.jpg\\x", "top:.jpg\\x"},
      {"a<b.jpg ", "a<b.jpg "},
  };
  std::vector<std::string> values;
  std::vector<std::string> after;
  for (const auto& [value, expected] : cases) {
    values.push_back(value);
    after.push_back(expected);
  }
  EXPECT_EQ(FixOne(values, moved).at("file.shared_filename"), after);
}

// A file that got another path in this profile (a number against a clash) is renamed where a
// value names that very file: the whole value, or its end after a folder delimiter, with either
// delimiter, exactly in case; and where the value is its name alone.
TEST_F(MediaDatabaseFixupTest, MovedFilesFollowTheirOwnPaths) {
  const std::vector<TlxPathRename> moved = {{"R/V/Welcome.mp4", "R/V/Welcome_1.mp4"},
                                            {"top.jpg", "top_1.jpg"}};
  const std::vector<std::string> values = {"C:\\P Data\\R\\V\\Welcome.mp4",
                                           "R/V/Welcome.mp4",
                                           "R\\V\\Welcome.mp4",
                                           "C:\\P Data\\R\\V\\welcome.mp4",
                                           "Welcome.mp4",
                                           "XR\\V\\Welcome.mp4",
                                           "C:\\P Data\\top.jpg",
                                           "top.jpg",
                                           "stop.jpg",
                                           "x|y.png"};
  const std::vector<std::string> after = {"C:\\P Data\\R\\V\\Welcome_1.mp4",
                                          "R/V/Welcome_1.mp4",
                                          "R\\V\\Welcome_1.mp4",
                                          "C:\\P Data\\R\\V\\welcome.mp4",
                                          "Welcome_1.mp4",
                                          "XR\\V\\Welcome.mp4",
                                          "C:\\P Data\\top_1.jpg",
                                          "top_1.jpg",
                                          "stop.jpg",
                                          "x|y.png"};
  EXPECT_EQ(FixOne(values, moved).at("media.source_filename"), after);
}

// A value that names another file of the folder, one whose path ends in a moved file's path,
// is that file's: it stays. A name alone holding a backslash is its file's name, not a path.
TEST_F(MediaDatabaseFixupTest, RowsOfOtherFilesOfTheSameNameStay) {
  test::TempFolder folder;
  test::WriteFile(folder / "R/x.jpg", "kept its name");
  MakeDatabase(folder / "Main.db",
               {"x.jpg", "C:\\D\\x.jpg", "R\\x.jpg", "C:\\D\\R\\x.jpg", "a\\b.jpg", "b.jpg"});
  ASSERT_TRUE(
      FixupMediaDatabases(folder.Path(),
                          {{"x.jpg", "x_1.jpg"}, {"V/a\\b.jpg", "V/a-b.jpg"}, {"b.jpg", "b_1.jpg"}})
          .complete);
  EXPECT_EQ(Read(folder / "Main.db").at("media.filename"),
            (std::vector<std::string>{"x_1.jpg", "C:\\D\\x_1.jpg", "R\\x.jpg", "C:\\D\\R\\x.jpg",
                                      "a-b.jpg", "b_1.jpg"}));
}

// A name that other files of the profile bear too tells no file: rows giving it alone stay,
// while rows giving the path follow. A name that several files bear but that all moved to the
// same new name is renamed.
TEST_F(MediaDatabaseFixupTest, SharedNamesAloneStay) {
  const std::vector<std::string> values = {"a<b.jpg", "x\\a<b.jpg", "y/a<b.jpg", "c<d"};
  struct Case {
    std::vector<TlxPathRename> moved;
    std::set<std::string> shared;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{{"x/a<b.jpg", "x/a-b.jpg"}, {"y/a<b.jpg", "y/a-b.jpg"}, {"c<d/e.jpg", "c-d/e.jpg"}},
       {},
       {"a-b.jpg", "x\\a-b.jpg", "y/a-b.jpg", "c<d"}},
      {{{"x/a<b.jpg", "x/a-b.jpg"}, {"y/a<b.jpg", "y/a-b_1.jpg"}},
       {"a<b.jpg"},
       {"a<b.jpg", "x\\a-b.jpg", "y/a-b_1.jpg", "c<d"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixOne(values, c.moved, c.shared).at("file_item.alias_filename"), c.after);
  }
}

// Values that name no moved file stay as they are, whatever they hold: characters Windows
// forbids, drives, UNC and extended prefixes.
TEST_F(MediaDatabaseFixupTest, ValuesNamingNoMovedFileStay) {
  const std::vector<std::string> values = {"x|y.png",
                                           "a*b?\"c:d|e",
                                           "a<b",
                                           "C:\\x:y.png",
                                           "d:/a?b",
                                           "\\\\?\\E:\\f?.png",
                                           "\\\\?\\UNC\\s\\g?.png",
                                           "\\\\.\\C:\\h|.png",
                                           "C:",
                                           "1:\\x",
                                           "Resources\\Images\\plain.jpg",
                                           "C:\\Users\\Public\\Videos\\intro.mp4"};
  EXPECT_EQ(
      FixOne(values, {{"q:1.jpg", "q-1.jpg"}, {"R/\\", "R/-"}, {"A:", "A-"}}).at("media.filename"),
      values);

  // Nothing moved: nothing is touched.
  test::TempFolder untouched;
  MakeDatabase(untouched / "Main.db", values);
  EXPECT_TRUE(FixupMediaDatabases(untouched.Path(), {}).complete);
  EXPECT_EQ(Read(untouched / "Main.db").at("media.filename"), values);
}

// Every database is patched whatever the others do; those that could not be (locked, damaged)
// make the fix-up incomplete, each named with SQLite's reason. A database without some of the
// tables is no failure, nor is another program's file that merely ends in ".db".
TEST_F(MediaDatabaseFixupTest, DatabasesThatCannotBePatchedAreReported) {
  const std::vector<std::string> values = {"a:b.jpg", "keep.jpg"};
  const std::vector<std::string> after = {"a-b.jpg", "keep.jpg"};
  const std::string data = temp_ / "data";
  test::MakeFolder(data);
  MakeDatabase(temp_ / "data/Main.db", values);
  test::MakeFolder(temp_ / "data/Sub/Deeper");
  MakeDatabase(temp_ / "data/Sub/Deeper/MEDIA.DB", values, {"media"});  // one media table only
  MakeDatabase(temp_ / "data/Sub/other.db", values, {"notes"});         // none at all
  MakeDatabase(temp_ / "data/locked.db", values);
  MakeDatabase(temp_ / "data/broken.db", values);
  std::string broken = platform::ReadWholeFile(temp_ / "data/broken.db");
  broken[16] = '\x7f';  // a page size that is no power of two
  broken[17] = '\x01';
  platform::WriteWholeFile(temp_ / "data/broken.db", broken);
  const std::string garbage = "not SQLite at all, just bytes of another program";
  test::WriteFile(temp_ / "data/Thumbs.db", garbage);
  test::WriteFile(temp_ / "data/empty.db", "");
  test::WriteFile(temp_ / "data/Sub/media.db-journal", garbage);
  test::WriteFile(temp_ / "data/Sub/notes.dbx", garbage);

  TlxFixupResult result;
  {
    TlxSQLiteConnection holder(temp_ / "data/locked.db");
    holder.Exec("BEGIN EXCLUSIVE");
    holder.Exec("UPDATE notes SET filename = 'held'");
    result = FixupMediaDatabases(data, {{"a:b.jpg", "a-b.jpg"}});
    holder.Exec("ROLLBACK");
  }
  EXPECT_FALSE(result.complete);
  std::sort(result.failures.begin(), result.failures.end());
  ASSERT_EQ(result.failures.size(), 2u) << ::testing::PrintToString(result.failures);
  const std::string slash(1, platform::kPathDelim);
  EXPECT_EQ(result.failures[0].rfind("SQL error on \"" + data + slash + "broken.db\": ", 0), 0u)
      << result.failures[0];
  EXPECT_EQ(result.failures[1],
            "SQL error on \"" + data + slash + "locked.db\": database is locked");

  EXPECT_EQ(Read(temp_ / "data/Main.db").at("resource_video.original_filename"), after);
  Contents deeper = Read(temp_ / "data/Sub/Deeper/MEDIA.DB");
  EXPECT_EQ(deeper.size(), 3u);
  EXPECT_EQ(deeper.at("media.alias_filename"), after);
  EXPECT_EQ(Read(temp_ / "data/locked.db"), Expected(values, [](const auto& v) { return v; }));
  EXPECT_EQ(platform::ReadWholeFile(temp_ / "data/broken.db"), broken);
  EXPECT_EQ(platform::ReadWholeFile(temp_ / "data/Thumbs.db"), garbage);
  EXPECT_EQ(platform::FileSizeOf(temp_ / "data/empty.db"), 0);
  EXPECT_EQ(platform::ReadWholeFile(temp_ / "data/Sub/media.db-journal"), garbage);
  EXPECT_EQ(platform::ReadWholeFile(temp_ / "data/Sub/notes.dbx"), garbage);
}

// The whole rename map reaches each value in one statement per column: a changed value is
// written once, and a value that no rename changes is not written at all. A rename whose new
// name another rename's old one ends in ("R/top_1.jpg" and "top_1.jpg") runs after it, so no
// value is renamed twice, statement by statement either.
TEST_F(MediaDatabaseFixupTest, EachChangedValueIsWrittenOnce) {
  const std::vector<TlxPathRename> moved = {
      {"R/top.jpg", "R/top_1.jpg"}, {"top_1.jpg", "top_2.jpg"}, {"x|a:b.jpg", "x-a-b.jpg"}};
  const std::vector<std::string> values = {"x|a:b.jpg", "keep.jpg", "C:\\R\\top.jpg", "c|d"};
  const std::vector<std::string> after = {"x-a-b.jpg", "keep.jpg", "C:\\R\\top_1.jpg", "c|d"};
  struct Case {
    TlxFixupPass pass;
    std::vector<std::string> writes;  // ids of the rows written, in order
  };
  for (const Case& c :
       {Case{TlxFixupPass::OnePass, {"1", "3"}}, Case{TlxFixupPass::PerName, {"3", "1"}}}) {
    test::TempFolder folder;
    {
      TlxSQLiteConnection db(folder / "Main.db");
      db.ExecScript(
          "CREATE TABLE media(id INTEGER PRIMARY KEY, filename TEXT);"
          "CREATE TABLE writes(id);"
          "CREATE TRIGGER noted AFTER UPDATE OF filename ON media "
          "BEGIN INSERT INTO writes VALUES(new.id); END;");
      for (const std::string& value : values) {
        db.Exec("INSERT INTO media(filename) VALUES(?1)", {value});
      }
    }
    ASSERT_TRUE(FixupMediaDatabases(folder.Path(), moved, {}, c.pass).complete);
    TlxSQLiteConnection db(folder / "Main.db");
    std::vector<std::string> filenames;
    for (const auto& row : db.Query("SELECT filename FROM media ORDER BY id")) {
      filenames.push_back(row.at(0).value_or("NULL"));
    }
    EXPECT_EQ(filenames, after);
    std::vector<std::string> writes;
    for (const auto& row : db.Query("SELECT id FROM writes ORDER BY rowid")) {
      writes.push_back(row.at(0).value_or("NULL"));
    }
    EXPECT_EQ(writes, c.writes);
  }
}

TEST_F(MediaDatabaseFixupTest, WithoutSQLiteNothingIsTouched) {
  const std::vector<std::string> values = {"a:b.jpg"};
  test::MakeFolder(temp_ / "data");
  MakeDatabase(temp_ / "data/Main.db", values);
  const std::string before = platform::ReadWholeFile(temp_ / "data/Main.db");
  TProfileSQLite::Unload();
  test::MakeFolder(temp_ / "nowhere");
  TProfileSQLite::SetSearch({{temp_ / "nowhere"}, ""});
  const TlxFixupResult result = FixupMediaDatabases(temp_ / "data", {{"a:b.jpg", "a-b.jpg"}});
  EXPECT_FALSE(result.complete);
  EXPECT_TRUE(result.failures.empty());
  EXPECT_EQ(platform::ReadWholeFile(temp_ / "data/Main.db"), before);
}

}  // namespace
}  // namespace lx
