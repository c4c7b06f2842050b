/*
 * Exercises the process-wide SQLite binding: where the library is searched for, how the result of
 * a load attempt is kept, and how statements and bound values behave once it is loaded. Loading
 * must succeed before a statement can run, and Unload is what makes a new attempt possible.
 * Because this state outlives a test, the fixture unloads on both sides of each one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ErrorOf.h"
#include "SQLiteTestSupport.h"
#include "TempFolder.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "sqlite/LibLoader.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {
namespace {

using test::ErrorOf;

class ProfileSQLiteTest : public ::testing::Test {
 protected:
  // An attempt's result, good or bad, stays in force until Unload, so one left by an earlier test
  // would decide this one.
  void SetUp() override { TProfileSQLite::Unload(); }
  void TearDown() override {
    TProfileSQLite::Unload();
    // Undoes SearchOnly, whose folders disappear with the test.
    TProfileSQLite::ResetSearch();
  }
  void SearchOnly(std::vector<std::string> folders) {
    TProfileSQLite::SetSearch({std::move(folders), ""});
  }
  test::TempFolder temp_;
};

TEST_F(ProfileSQLiteTest, LoadsTheRealLibraryByDefault) {
  ASSERT_TRUE(TProfileSQLite::TryLoad());
  EXPECT_TRUE(TProfileSQLite::IsLoaded());
  EXPECT_EQ(TProfileSQLite::LoadedLibrary(), test::RealSQLiteLibrary());
  TProfileSQLite::Unload();
  EXPECT_FALSE(TProfileSQLite::IsLoaded());
  EXPECT_EQ(TProfileSQLite::LoadedLibrary(), "");
}

TEST_F(ProfileSQLiteTest, TheFirstFolderHoldingTheLibraryWins) {
  std::string empty = temp_ / "empty";
  std::string tool = temp_ / "tool";
  std::string host = temp_ / "host";
  test::MakeFolder(empty);
  test::PlaceSQLiteLibrary(tool);
  test::PlaceSQLiteLibrary(host);
  // The empty folder is passed over, and of the two that hold the library the earlier one is
  // taken.
  SearchOnly({empty, tool, host});
  ASSERT_TRUE(TProfileSQLite::TryLoad());
  EXPECT_EQ(TProfileSQLite::LoadedLibrary(), TlxLibLoader::LibraryFile(tool, "sqlite3"));
}

TEST_F(ProfileSQLiteTest, AFailedAttemptStandsUntilUnload) {
  std::string folder = temp_ / "tool";
  test::MakeFolder(folder);
  SearchOnly({folder});
  EXPECT_FALSE(TProfileSQLite::TryLoad());
  test::PlaceSQLiteLibrary(folder);
  EXPECT_FALSE(TProfileSQLite::TryLoad()) << "the disk is not looked at again";
  // The call is refused before the database is opened, which is why no a.db appears; SQLite would
  // have created it.
  EXPECT_EQ(ErrorOf([&] { TProfileSQLite::ExecSQL(temp_ / "a.db", "SELECT 1"); }),
            "SQLite not loaded");
  EXPECT_FALSE(platform::FileExists(temp_ / "a.db"));
  TProfileSQLite::Unload();
  EXPECT_TRUE(TProfileSQLite::TryLoad());
}

TEST_F(ProfileSQLiteTest, AFileThatIsNoLibraryIsNotUsed) {
  std::string folder = temp_ / "tool";
  test::WriteFile(TlxLibLoader::LibraryFile(folder, "sqlite3"), "not a library");
  std::string good = temp_ / "good";
  test::PlaceSQLiteLibrary(good);
  SearchOnly({folder, good});
  // The first file with the right name ends the search even though it cannot be loaded; the good
  // copy in the next folder is not tried.
  EXPECT_FALSE(TProfileSQLite::TryLoad());
  EXPECT_FALSE(TProfileSQLite::IsLoaded());
}

TEST_F(ProfileSQLiteTest, ExecSQLRunsStatementsAndReportsFailures) {
  ASSERT_TRUE(TProfileSQLite::TryLoad());
  const std::string db = temp_ / "media.db";
  // Two statements in one text: both must run, as the query at the end finds the row.
  TProfileSQLite::ExecSQL(db, "CREATE TABLE media(filename TEXT); INSERT INTO media VALUES('a');");
  EXPECT_TRUE(platform::FileExists(db)) << "SQLite creates a missing database";
  // WHERE 0 matches no row; changing nothing is not an error.
  EXPECT_NO_THROW(TProfileSQLite::ExecSQL(db, "UPDATE media SET filename = 'b' WHERE 0"));

  EXPECT_EQ(ErrorOf([&] { TProfileSQLite::ExecSQL(db, "UPDATE missing_table SET x = 1"); }),
            "SQL error on \"" + db + "\": no such table: missing_table");
  EXPECT_EQ(ErrorOf([&] { TProfileSQLite::ExecSQL(db, "UPDATE"); }),
            "SQL error on \"" + db + "\": incomplete input");
  const std::string nowhere = temp_ / "missing/folder/x.db";
  // SQLite creates a missing file but not a missing folder, so opening fails with its code 14,
  // SQLITE_CANTOPEN.
  EXPECT_EQ(ErrorOf([&] { TProfileSQLite::ExecSQL(nowhere, "SELECT 1"); }),
            "Failed to open database \"" + nowhere + "\": error 14");

  TlxSQLiteConnection connection(db);
  EXPECT_EQ(connection.Query("SELECT filename FROM media"),
            std::vector<TlxSQLiteConnection::Row>{{"a"}});
}

TEST_F(ProfileSQLiteTest, BoundValuesStayValues) {
  ASSERT_TRUE(TProfileSQLite::TryLoad());
  TlxSQLiteConnection connection(temp_ / "values.db");
  connection.Exec("CREATE TABLE t(v TEXT)");
  // The zero byte is added as a separate character because a C string would end there; the tail
  // shows whether the value is bound and read by length.
  const std::string hostile = std::string("x'); DROP TABLE t; --\"%_\\\x01") + '\0' + "tail";
  EXPECT_EQ(connection.Exec("INSERT INTO t VALUES(?1), (NULL)", {hostile}), 2);
  EXPECT_EQ(connection.Query("SELECT v FROM t ORDER BY rowid"),
            (std::vector<TlxSQLiteConnection::Row>{{hostile}, {std::nullopt}}));
  // Only the row with the bound text changes: comparing NULL with = is never true in SQL.
  EXPECT_EQ(connection.Exec("UPDATE t SET v = 'y' WHERE v = ?1", {hostile}), 1);
  // Two values for one parameter are refused.
  EXPECT_THROW(connection.Exec("SELECT ?1", {"one", "two"}), Error);
}

}  // namespace
}  // namespace lx
