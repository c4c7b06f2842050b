#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "TempFolder.h"
#include "archive/MediaDatabaseFixup.h"
#include "platform/Error.h"
#include "platform/File.h"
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

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// The second pass: : * ? " | become "-" everywhere.
std::string Blanket(std::string text) {
  for (char& c : text) {
    if (c == ':' || c == '*' || c == '?' || c == '"' || c == '|') c = '-';
  }
  return text;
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
  Contents FixOne(const std::vector<std::string>& values, const TlxRenameMap& renames) {
    const std::string db = temp / "data/Main.db";
    test::MakeFolder(temp / "data");
    MakeDatabase(db, values);
    EXPECT_TRUE(FixupMediaDatabases(temp / "data", renames));
    return Read(db);
  }

  test::TempFolder temp;
};

TEST_F(MediaDatabaseFixupTest, RenamesAnApostropheNameInAllTwelveColumns) {
  const TlxRenameMap renames = {{"profiles/Main/Main Data/Resources/Images/O'Brien:1.jpg",
                                 "profiles/Main/Main Data/Resources/Images/O'Brien-1.jpg"}};
  const std::vector<std::string> values = {"Resources\\Images\\O'Brien:1.jpg", "O'Brien:1.jpg",
                                           "O'Brien.jpg", "o'brien:1.jpg"};
  const Contents expected = Expected(values, [](const std::string& v) {
    return Blanket(ReplaceAll(v, "O'Brien:1.jpg", "O'Brien-1.jpg"));
  });
  EXPECT_EQ(FixOne(values, renames), expected);
  EXPECT_EQ(expected.at("media.filename"),
            (std::vector<std::string>{"Resources\\Images\\O'Brien-1.jpg", "O'Brien-1.jpg",
                                      "O'Brien.jpg", "o'brien-1.jpg"}));
}

// Member names come from the archive. Whatever they hold, the statements change the rows that
// contain the old name and nothing else: no other row, no other table, no schema.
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
    std::vector<std::string> values = bystanders;
    for (const std::string& v : {name, "Resources\\Images\\" + name, "before " + name + " after"}) {
      values.push_back(v);
    }
    test::TempFolder folder;
    const std::string db = folder / "Main.db";
    MakeDatabase(db, values);
    ASSERT_TRUE(FixupMediaDatabases(
        folder.Path(), {{"profiles/P/P Data/" + name, "profiles/P/P Data/" + repaired}}));
    EXPECT_EQ(Read(db), Expected(values, [&](const std::string& v) {
                return Blanket(ReplaceAll(v, name, repaired));
              }));
  }
}

TEST_F(MediaDatabaseFixupTest, NamesInsideOtherNamesAreRenamedAsAWhole) {
  // Map order puts the shorter name first; the longer one must still be renamed whole.
  const TlxRenameMap renames = {{"p/1/a<b.jpg", "p/1/a-b.jpg"},
                                {"p/2/x<a<b.jpg", "p/2/x-a-b.jpg"},
                                {"p/3/<a<b.jpg", "p/3/-a-b.jpg"}};
  const std::vector<std::string> values = {"a<b.jpg", "x<a<b.jpg", "Images\\<a<b.jpg", "ya<b.jpg"};
  const std::vector<std::string> after = {"a-b.jpg", "x-a-b.jpg", "Images\\-a-b.jpg", "ya-b.jpg"};
  EXPECT_EQ(FixOne(values, renames).at("resource_powerpoint.original_filename"), after);
}

// Renames beyond replacing characters (device names, trailing dots, numbers against clashes)
// apply to a value that is the old name or ends in a delimiter and the old name, never to other
// names that merely contain it.
TEST_F(MediaDatabaseFixupTest, RenamesBeyondCharactersApplyToWholeNamesOnly) {
  const TlxRenameMap renames = {{"p/CON.jpg", "p/CON_.jpg"}, {"p/abc.", "p/abc-"}};
  const std::vector<std::string> values = {"CON.jpg",  "Images\\CON.jpg", "Images/CON.jpg",
                                           "ICON.jpg", "con.jpg",         "CON.jpg.bak",
                                           "abc.",     "abc.jpg",         "x\\abc."};
  const std::vector<std::string> after = {"CON_.jpg", "Images\\CON_.jpg", "Images/CON_.jpg",
                                          "ICON.jpg", "con.jpg",          "CON.jpg.bak",
                                          "abc-",     "abc.jpg",          "x\\abc-"};
  EXPECT_EQ(FixOne(values, renames).at("file.shared_filename"), after);
}

// A member whose repaired name clashed with another's got a number; the chain of renames must
// not run into itself.
TEST_F(MediaDatabaseFixupTest, NumberedClashesFollowTheirOwnMembers) {
  const TlxRenameMap renames = {
      {"p/a:b.jpg", "p/a-b.jpg"}, {"p/a-b.jpg", "p/a-b_1.jpg"}, {"p/a-b_1.jpg", "p/a-b_2.jpg"}};
  const std::vector<std::string> values = {"a:b.jpg", "a-b.jpg", "a-b_1.jpg", "R\\a-b.jpg"};
  const std::vector<std::string> after = {"a-b.jpg", "a-b_1.jpg", "a-b_2.jpg", "R\\a-b_1.jpg"};
  EXPECT_EQ(FixOne(values, renames).at("media.source_filename"), after);
}

TEST_F(MediaDatabaseFixupTest, OneRenamePerBareNameAndNoneForFolders) {
  const TlxRenameMap renames = {
      {"p/x/a<b.jpg", "p/x/a-b.jpg"}, {"p/y/a<b.jpg", "p/y/a-b_1.jpg"}, {"p/c<d/", "p/c-d/"}};
  const std::vector<std::string> values = {"a<b.jpg", "c<d"};
  const std::vector<std::string> after = {"a-b.jpg", "c<d"};
  EXPECT_EQ(FixOne(values, renames).at("file_item.alias_filename"), after);
}

TEST_F(MediaDatabaseFixupTest, TheSecondPassReplacesCharactersOnlyAfterARename) {
  const std::vector<std::string> values = {"x|y.png", "a*b?\"c:d|e", "a<b"};
  EXPECT_EQ(FixOne(values, {{"p/q:1.jpg", "p/q-1.jpg"}}).at("media.filename"),
            (std::vector<std::string>{"x-y.png", "a-b--c-d-e", "a<b"}));

  test::TempFolder other;
  MakeDatabase(other / "Main.db", values);
  // Only a folder was renamed: no bare file name changed, so nothing is touched.
  EXPECT_TRUE(FixupMediaDatabases(other.Path(), {{"p/a:b/x.jpg", "p/a-b/x.jpg"}}));
  EXPECT_TRUE(FixupMediaDatabases(other.Path(), {}));
  EXPECT_EQ(Read(other / "Main.db").at("media.filename"), values);
}

TEST_F(MediaDatabaseFixupTest, EveryDatabaseBelowTheFolderIsPatchedWhateverTheOthersDo) {
  const std::vector<std::string> values = {"a:b.jpg", "keep.jpg"};
  const std::vector<std::string> after = {"a-b.jpg", "keep.jpg"};
  const std::string data = temp / "data";
  test::MakeFolder(data);
  MakeDatabase(temp / "data/Main.db", values);
  test::MakeFolder(temp / "data/Sub/Deeper");
  MakeDatabase(temp / "data/Sub/Deeper/MEDIA.DB", values, {"media"});  // one media table only
  MakeDatabase(temp / "data/locked.db", values);
  const std::string garbage = "SQLite format 3 -- not really, just damaged bytes";
  test::WriteFile(temp / "data/broken.db", garbage);
  test::WriteFile(temp / "data/Sub/media.db-journal", garbage);
  test::WriteFile(temp / "data/Sub/notes.dbx", garbage);

  {
    TlxSQLiteConnection holder(temp / "data/locked.db");
    holder.Exec("BEGIN EXCLUSIVE");
    holder.Exec("UPDATE notes SET filename = 'held'");
    EXPECT_TRUE(FixupMediaDatabases(data, {{"p/a:b.jpg", "p/a-b.jpg"}}));
    holder.Exec("ROLLBACK");
  }

  EXPECT_EQ(Read(temp / "data/Main.db").at("resource_video.original_filename"), after);
  Contents deeper = Read(temp / "data/Sub/Deeper/MEDIA.DB");
  EXPECT_EQ(deeper.size(), 3u);
  EXPECT_EQ(deeper.at("media.alias_filename"), after);
  EXPECT_EQ(Read(temp / "data/locked.db"), Expected(values, [](const auto& v) { return v; }));
  EXPECT_EQ(platform::ReadWholeFile(temp / "data/broken.db"), garbage);
  EXPECT_EQ(platform::ReadWholeFile(temp / "data/Sub/media.db-journal"), garbage);
  EXPECT_EQ(platform::ReadWholeFile(temp / "data/Sub/notes.dbx"), garbage);
}

TEST_F(MediaDatabaseFixupTest, WithoutSQLiteNothingIsTouched) {
  const std::vector<std::string> values = {"a:b.jpg"};
  test::MakeFolder(temp / "data");
  MakeDatabase(temp / "data/Main.db", values);
  const std::string before = platform::ReadWholeFile(temp / "data/Main.db");
  TProfileSQLite::Unload();
  test::MakeFolder(temp / "nowhere");
  TProfileSQLite::SetSearch({{temp / "nowhere"}, ""});
  EXPECT_FALSE(FixupMediaDatabases(temp / "data", {{"p/a:b.jpg", "p/a-b.jpg"}}));
  EXPECT_EQ(platform::ReadWholeFile(temp / "data/Main.db"), before);
}

}  // namespace
}  // namespace lx
