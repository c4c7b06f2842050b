// The media database fix-up after an import that renamed 1,000 media files, on three databases
// of 9,000 rows each: the engine (one connection per database for the whole pass, names bound as
// parameters) against one connection per statement with the names quoted into the statement
// text, and, for scale, the quoted statements inside one transaction per database. All three
// must leave the databases identical.
//
//   cmake -S . -B build/bench -DLX_BUILD_BENCH=ON -DLX_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
//   build/bench/bench/fixup_bench [folder]     (default: the system's temporary folder)

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/MediaDatabaseFixup.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace {

using namespace lx;

constexpr int kRenamed = 1000;
constexpr int kUntouched = 2000;
constexpr int kDatabases = 3;

std::string OldName(int i) {
  return "Song " + std::to_string(i) + ": verse?.jpg";
}
std::string NewName(int i) {
  return "Song " + std::to_string(i) + "- verse-.jpg";
}

// A media database as a profile keeps it: every renamed file referenced by a media row, a file
// row and an image resource, among rows of files that keep their names.
void MakeDatabase(const std::string& path) {
  TlxSQLiteConnection db(path);
  db.Exec("BEGIN");
  db.ExecScript(
      "CREATE TABLE media(id INTEGER PRIMARY KEY, filename TEXT, alias_filename TEXT, "
      "source_filename TEXT);"
      "CREATE TABLE file_item(id INTEGER PRIMARY KEY, filename TEXT, alias_filename TEXT, "
      "source_filename TEXT);"
      "CREATE TABLE file(id INTEGER PRIMARY KEY, filename TEXT, shared_filename TEXT);"
      "CREATE TABLE resource_image(id INTEGER PRIMARY KEY, original_filename TEXT);"
      "CREATE TABLE resource_video(id INTEGER PRIMARY KEY, original_filename TEXT);"
      "CREATE TABLE resource_audio(id INTEGER PRIMARY KEY, original_filename TEXT);");
  for (int i = 0; i < kRenamed + kUntouched; ++i) {
    std::string name = i < kRenamed ? OldName(i) : "Clip " + std::to_string(i) + ".mp4";
    std::string path = "Resources\\Images\\" + name;
    db.Exec("INSERT INTO media VALUES(NULL, ?1, ?2, NULL)", {path, name});
    db.Exec("INSERT INTO file VALUES(NULL, ?1, NULL)", {path});
    db.Exec("INSERT INTO resource_image VALUES(NULL, ?1)", {name});
  }
  db.Exec("COMMIT");
}

std::string Quoted(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

// The statements quoted into their text. `run` executes one on the database.
template <typename Run>
void QuotedStatements(const std::vector<std::string>& databases, Run run) {
  for (const std::string& db : databases) {
    for (int i = 0; i < kRenamed; ++i) {
      std::string o = Quoted(OldName(i));
      std::string n = Quoted(NewName(i));
      for (const TlxMediaColumn& c : kMediaColumns) {
        std::string t = c.table;
        std::string k = c.column;
        try {
          run(db, "UPDATE " + t + " SET " + k + " = REPLACE(" + k + ", '" + o + "', '" + n +
                      "') WHERE " + k + " LIKE '%" + o + "%'");
        } catch (const Error&) {
        }
      }
    }
  }
  for (const std::string& db : databases) {
    for (char ch : std::string(":*?\"|")) {
      for (const TlxMediaColumn& c : kMediaColumns) {
        std::string t = c.table;
        std::string k = c.column;
        try {
          run(db, "UPDATE " + t + " SET " + k + " = REPLACE(" + k + ", '" + ch + "', '-') WHERE " +
                      k + " LIKE '%" + ch + "%'");
        } catch (const Error&) {
        }
      }
    }
  }
}

std::string Dump(const std::string& path) {
  TlxSQLiteConnection db(path);
  std::string out;
  for (const TlxMediaColumn& c : kMediaColumns) {
    try {
      for (const auto& row :
           db.Query(std::string("SELECT ") + c.column + " FROM " + c.table + " ORDER BY id")) {
        out += row[0].value_or("NULL") + "\n";
      }
    } catch (const Error&) {
    }
  }
  return out;
}

std::vector<std::string> Prepare(const std::string& folder) {
  platform::RemoveFolderTree(folder);
  platform::CreateFolderTree(folder);
  std::vector<std::string> databases;
  databases.push_back(folder + platform::kPathDelim + "media.db");
  MakeDatabase(databases.back());
  return databases;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (!TProfileSQLite::TryLoad()) {
    std::fprintf(stderr, "SQLite cannot be loaded\n");
    return 1;
  }
  std::string root = argc > 1 ? argv[1] : platform::TempFolder();
  if (!platform::IsPathDelim(root.back())) root += platform::kPathDelim;
  root += "lx_fixup_bench";
  const char d = platform::kPathDelim;

  TlxRenameMap renames;
  for (int i = 0; i < kRenamed; ++i) {
    renames["profiles/P/P Data/Resources/Images/" + OldName(i)] =
        "profiles/P/P Data/Resources/Images/" + NewName(i);
  }
  std::printf("%d renamed names, %d databases of %d rows in 3 media tables\n", kRenamed, kDatabases,
              3 * (kRenamed + kUntouched));

  // The variants take turns database by database, so that a disk busy with other work slows
  // them alike.
  double engine = 0, perStatement = 0, oneTransaction = 0;
  bool same = true;
  for (int db = 0; db < kDatabases; ++db) {
    const std::string tag = std::to_string(db);
    std::vector<std::string> a = Prepare(root + d + "engine" + tag);
    std::vector<std::string> b = Prepare(root + d + "each" + tag);
    std::vector<std::string> c = Prepare(root + d + "txn" + tag);

    auto start = std::chrono::steady_clock::now();
    FixupMediaDatabases(root + d + "engine" + tag, renames);
    engine += Seconds(start);

    start = std::chrono::steady_clock::now();
    QuotedStatements(b, [](const std::string& path, const std::string& sql) {
      TProfileSQLite::ExecSQL(path, sql);
    });
    perStatement += Seconds(start);

    start = std::chrono::steady_clock::now();
    {
      TlxSQLiteConnection connection(c[0]);
      connection.Exec("BEGIN");
      QuotedStatements(
          c, [&](const std::string&, const std::string& sql) { connection.ExecScript(sql); });
      connection.Exec("COMMIT");
    }
    oneTransaction += Seconds(start);

    same = same && Dump(a[0]) == Dump(b[0]) && Dump(a[0]) == Dump(c[0]);
    platform::RemoveFolderTree(root);
  }
  std::printf("engine, connection per database:   %8.2f s\n", engine);
  std::printf("connection per statement:          %8.2f s  (%.2fx the engine's time)\n",
              perStatement, perStatement / engine);
  std::printf("one transaction per database:      %8.2f s  (%.3fx)\n", oneTransaction,
              oneTransaction / engine);
  std::printf("results identical: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
