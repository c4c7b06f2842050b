// The media database fix-up after an import that renamed many media files: the one pass (one
// statement per column and database, every rename applied to each value by the engine's own map)
// against the per-name statements it replaced (one statement per rename and column), on three
// databases. Both must leave the databases identical wherever both run.
//
//   cmake -S . -B build/bench-release -G Ninja -DCMAKE_BUILD_TYPE=Release
//     -DLX_BUILD_TESTS=OFF -DLX_BUILD_BENCH=ON   (one line)
//   build/bench-release/bench/fixup_bench [folder] [--per-name-up-to N]
//
// The per-name pass runs only where there are at most N renamed names (default 300): its time
// grows with names times rows, and at 1,000 names it takes minutes.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/MediaDatabaseFixup.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/FileHelpers.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace {

using namespace lx;

constexpr int kDatabases = 3;

std::string OldName(int i) {
  return "Song " + std::to_string(i) + ": verse?.jpg";
}

// A media database as a profile keeps it: every renamed file referenced by a media row, a file
// row and an image resource, among twice as many files that keep their names; three rows per
// file.
void MakeDatabase(const std::string& path, int renamed) {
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
  for (int i = 0; i < 3 * renamed; ++i) {
    std::string name = i < renamed ? OldName(i) : "Clip " + std::to_string(i) + ".mp4";
    std::string path = "C:\\Users\\Public\\Documents\\P Data\\Resources\\Images\\" + name;
    db.Exec("INSERT INTO media VALUES(NULL, ?1, ?2, NULL)", {path, name});
    db.Exec("INSERT INTO file VALUES(NULL, ?1, NULL)", {path});
    db.Exec("INSERT INTO resource_image VALUES(NULL, ?1)", {name});
  }
  db.Exec("COMMIT");
}

std::string Dump(const std::string& path) {
  TlxSQLiteConnection db(path);
  std::string out;
  for (const TlxMediaColumn& c : kMediaColumns) {
    try {
      for (const auto& row : db.Query(std::string("SELECT typeof(") + c.column + ") || ':' || " +
                                      c.column + " FROM " + c.table + " ORDER BY id")) {
        out += row[0].value_or("NULL") + "\n";
      }
    } catch (const Error&) {
    }
  }
  return out;
}

std::string Prepare(const std::string& folder, int renamed) {
  platform::RemoveFolderTree(folder);
  platform::CreateFolderTree(folder);
  for (int d = 0; d < kDatabases; ++d) {
    MakeDatabase(folder + platform::kPathDelim + "media" + std::to_string(d) + ".db", renamed);
  }
  return folder;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Time(const std::string& folder, const std::vector<TlxPathRename>& renames,
            TlxFixupPass pass) {
  const auto start = std::chrono::steady_clock::now();
  const TlxFixupResult result = FixupMediaDatabases(folder, renames, {}, pass);
  const double seconds = Seconds(start);
  if (!result.complete) {
    for (const std::string& failure : result.failures)
      std::fprintf(stderr, "%s\n", failure.c_str());
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = platform::TempFolder();
  int perNameUpTo = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--per-name-up-to" && i + 1 < argc) {
      perNameUpTo = std::atoi(argv[++i]);
    } else {
      root = argument;
    }
  }
  if (!TProfileSQLite::TryLoad()) {
    std::fprintf(stderr, "SQLite cannot be loaded\n");
    return 1;
  }
  if (!platform::IsPathDelim(root.back())) root += platform::kPathDelim;
  root += "lx_fixup_bench";
  const char d = platform::kPathDelim;

  std::printf("| renamed names | rows per database | databases | one pass | per name | ratio |\n");
  std::printf("|---|---|---|---|---|---|\n");
  bool same = true;
  for (int renamed : {100, 300, 1000, 3000, 10000}) {
    std::vector<TlxPathRename> renames;
    for (int i = 0; i < renamed; ++i) {
      renames.push_back(
          {"Resources/Images/" + OldName(i), "Resources/Images/" + SanitizeFileName(OldName(i))});
    }

    const std::string onePass = Prepare(root + d + "one", renamed);
    const double onePassSeconds = Time(onePass, renames, TlxFixupPass::OnePass);
    std::string perName = "not run";
    std::string ratio = "";
    if (renamed <= perNameUpTo) {
      const std::string folder = Prepare(root + d + "each", renamed);
      const double seconds = Time(folder, renames, TlxFixupPass::PerName);
      char text[64];
      std::snprintf(text, sizeof text, "%.2f s", seconds);
      perName = text;
      std::snprintf(text, sizeof text, "%.0fx", seconds / onePassSeconds);
      ratio = text;
      for (int n = 0; n < kDatabases; ++n) {
        const std::string file = d + std::string("media") + std::to_string(n) + ".db";
        same = same && Dump(onePass + file) == Dump(folder + file);
      }
    }
    std::printf("| %d | %d | %d | %.2f s | %s | %s |\n", renamed, 9 * renamed, kDatabases,
                onePassSeconds, perName.c_str(), ratio.c_str());
    std::fflush(stdout);
    platform::RemoveFolderTree(root);
  }
  std::printf("results identical where both ran: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
