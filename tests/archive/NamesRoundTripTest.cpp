// Hosts generated with names from a generous alphabet (characters Windows forbids, dots, blanks,
// device names, pairs that differ only in case or in normalisation), exported and imported into
// an empty host: every file arrives byte for byte in its own profile, every profile gets its own
// descriptor, and every row of its media database names the same file as before, under the name
// that file got, or is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "ImportTestSupport.h"
#include "TempFolder.h"
#include "archive/ProfileArchiver.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"
#include "profiles/MemIniFile.h"
#include "profiles/Profile.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {
namespace {

const std::string kSlash(1, platform::kPathDelim);
const std::string kOldData = "C:\\Old\\Data\\";

// What names are made of. Windows holds neither the characters it forbids nor device names, so
// a host there is generated from the rest.
const std::vector<std::string> kPieces = {
    "a",      "B",   "Song",      "\u00e9", "e\u0301", "\u00c4", "\u00e4",    "\u03a3",
    "\u03c3", "'",   ".",         " ",      "-",       "_1",     "Intro.mp4", ".jpg",
#ifndef _WIN32
    "\"",     "\\",  ":",         "|",      "?",       "*",      "<",         ">",
    "CON",    "nul", "COM\u00b9", "lpt0",   "A:",
#endif
};

// Two names a clash is made of: one and the other, in turn.
const std::vector<std::pair<std::string, std::string>> kSwaps = {
    {"a", "A"}, {"B", "b"}, {"\u00c4", "\u00e4"}, {"\u03a3", "\u03c3"}, {"\u00e9", "e\u0301"},
#ifndef _WIN32
    {":", "-"}, {"|", "-"}, {"?", "*"},           {"<", ">"},           {"\\", "-"},
#endif
};

enum class Form { Relative, Absolute, Bare, Other };

struct Row {
  std::string value;
  Form form = Form::Other;
  std::size_t file = 0;
};

struct HostProfile {
  std::string name;
  std::vector<std::string> files;  // below the data folder, "/" between parts
  std::vector<std::string> bytes;  // of each file, unlike any other file's
  std::vector<Row> rows;
};

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string LastPart(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// How the file system compares names: without case on Windows.
std::string Key(const std::string& path) {
#ifdef _WIN32
  return platform::FoldCase(path);
#else
  return path;
#endif
}

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::vector<HostProfile> Make() {
    std::vector<HostProfile> profiles(2 + Below(4));
    std::vector<std::string> names;
    for (std::size_t p = 0; p < profiles.size(); ++p) {
      HostProfile& profile = profiles[p];
      do {
        profile.name = names.empty() || Below(2) == 0 ? ProfileName() : Variant(Pick(names));
      } while (std::find(names.begin(), names.end(), profile.name) != names.end());
      names.push_back(profile.name);
      MakeFiles(profile, p);
    }
    for (std::size_t p = 0; p < profiles.size(); ++p) MakeRows(profiles, p);
    return profiles;
  }

 private:
  unsigned Below(std::size_t n) { return static_cast<unsigned>(random_() % n); }
  const std::string& Pick(const std::vector<std::string>& from) { return from[Below(from.size())]; }

  std::string Pieces(unsigned most) {
    std::string name;
    for (unsigned i = 0, count = 1 + Below(most); i < count; ++i) name += Pick(kPieces);
    return name;
  }

  // Names a folder can hold on this system; a profile's name need not be one.
  std::string FileName() {
    std::string name = Pieces(4);
#ifdef _WIN32
    if (name.back() == '.' || name.back() == ' ') name += 'x';
#endif
    if (name.find_first_not_of('.') == std::string::npos) name += 'x';
    return name;
  }

  std::string ProfileName() {
    static const std::vector<std::string> kOdd = {"..",
                                                  ".",
                                                  " ",
                                                  "...",
                                                  "Service 10-30",
#ifndef _WIN32
                                                  "Service 10:30",
                                                  "CON",
                                                  "COM\u00b9",
#endif
                                                  "Sunday"};
    return Below(4) == 0 ? Pick(kOdd) : Pieces(5);
  }

  // Another name that is the same for Windows, once repaired or without case.
  std::string Variant(std::string name) {
    for (int tries = 0; tries < 4; ++tries) {
      const auto& [one, other] = kSwaps[Below(kSwaps.size())];
      const bool forward = Below(2) == 0;
      const std::string& from = forward ? one : other;
      const std::string& to = forward ? other : one;
      const std::size_t at = name.find(from);
      if (at != std::string::npos) return name.replace(at, from.size(), to);
    }
    return name + (Below(2) == 0 ? "_1" : "A");
  }

  void MakeFiles(HostProfile& profile, std::size_t index) {
    std::vector<std::string> folders = {"", "Resources/Images/", "Resources/Videos/",
                                        "Resources/" + FileName() + "/"};
    std::set<std::string> files;
    std::set<std::string> folderKeys;
    for (unsigned i = 0, count = 3 + Below(6); i < count; ++i) {
      std::string path;
      if (!profile.files.empty() && Below(2) == 0) {
        const std::string& near = Pick(profile.files);
        path = near.substr(0, near.rfind('/') + 1) + Variant(LastPart(near));
      } else {
        path = Pick(folders) + FileName();
      }
      // A name the system holds once, under no file, over no folder.
      bool free = files.count(Key(path)) == 0 && folderKeys.count(Key(path)) == 0;
      for (std::size_t slash = path.find('/'); free && slash != std::string::npos;
           slash = path.find('/', slash + 1)) {
        free = files.count(Key(path.substr(0, slash))) == 0;
      }
      if (!free || LastPart(path) == "main.db") continue;
      files.insert(Key(path));
      for (std::size_t slash = path.find('/'); slash != std::string::npos;
           slash = path.find('/', slash + 1)) {
        folderKeys.insert(Key(path.substr(0, slash)));
      }
      profile.files.push_back(path);
      std::string bytes = "profile " + std::to_string(index) + " file " +
                          std::to_string(profile.files.size()) + "\n";
      for (unsigned b = 0, size = Below(200); b < size; ++b) {
        bytes += static_cast<char>(random_() & 0xFF);
      }
      profile.bytes.push_back(bytes);
    }
  }

  // Rows naming the profile's files by path, by full path and by name alone; and values that
  // name none of them: paths of other profiles' files, names with path syntax.
  void MakeRows(std::vector<HostProfile>& profiles, std::size_t index) {
    HostProfile& profile = profiles[index];
    std::vector<Row> rows;
    for (std::size_t f = 0; f < profile.files.size(); ++f) {
      const std::string& path = profile.files[f];
      rows.push_back({Backslashed(path), Form::Relative, f});
      if (Below(2) == 0) rows.push_back({kOldData + Backslashed(path), Form::Absolute, f});
      if (path.find('/') != std::string::npos) rows.push_back({LastPart(path), Form::Bare, f});
    }
    std::vector<std::string> others = {"Resources\\Images\\plain.jpg",
                                       "C:\\Users\\Public\\Videos\\intro.mp4",
                                       "\\\\?\\UNC\\srv\\x|y.png",
                                       "C:",
                                       "\\",
                                       "A:",
                                       "\\Intro.mp4",
                                       "x|y.png",
                                       ""};
    for (const HostProfile& other : profiles) {
      if (&other == &profile) continue;
      for (const std::string& path : other.files) {
        others.push_back(Backslashed(path));
        others.push_back(LastPart(path));
      }
    }
    for (const std::string& value : others) {
      if (!NamesAFileOf(profile, value)) rows.push_back({value, Form::Other, 0});
    }
    std::shuffle(rows.begin(), rows.end(), random_);
    profile.rows = std::move(rows);
  }

  static bool NamesAFileOf(const HostProfile& profile, const std::string& value) {
    for (const std::string& path : profile.files) {
      for (const std::string& form : {path, Backslashed(path)}) {
        if (value == form || value == LastPart(path)) return true;
        if (value.size() > form.size() &&
            value.compare(value.size() - form.size(), form.size(), form) == 0 &&
            (value[value.size() - form.size() - 1] == '\\' ||
             value[value.size() - form.size() - 1] == '/')) {
          return true;
        }
      }
    }
    return false;
  }

  std::mt19937 random_;
};

// Every file below `folder`, relative, "/"-separated -> its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder,
                                              const std::string& relative = "") {
  std::map<std::string, std::string> files;
  const std::string path = relative.empty() ? folder : folder + kSlash + test::Native(relative);
  for (const std::string& name : test::FolderNames(path)) {
    const std::string child = relative.empty() ? name : relative + "/" + name;
    const std::string full = folder + kSlash + test::Native(child);
    if (platform::DirectoryExists(full)) {
      files.merge(FilesBelow(folder, child));
    } else {
      files[child] = platform::ReadWholeFile(full);
    }
  }
  return files;
}

std::vector<std::string> Rows(const std::string& database) {
  TlxSQLiteConnection db(database);
  std::vector<std::string> rows;
  for (const auto& row : db.Query("SELECT filename FROM media ORDER BY id")) {
    rows.push_back(row.at(0).value_or("NULL"));
  }
  return rows;
}

// What a row must hold after the import, given where each file of its profile went.
std::string Expected(const HostProfile& profile, const Row& row,
                     const std::vector<std::string>& arrived) {
  switch (row.form) {
    case Form::Relative:
      return Backslashed(arrived[row.file]);
    case Form::Absolute:
      return kOldData + Backslashed(arrived[row.file]);
    case Form::Other:
      return row.value;
    case Form::Bare:
      break;
  }
  // A name alone is a file's path when a file lies at the top under that name; otherwise it
  // follows the files that bear it, unless they went to different names.
  std::set<std::string> names;
  for (std::size_t f = 0; f < profile.files.size(); ++f) {
    if (profile.files[f] == row.value) return arrived[f];
    if (LastPart(profile.files[f]) == row.value) names.insert(LastPart(arrived[f]));
  }
  return names.size() == 1 ? *names.begin() : row.value;
}

void RoundTrip(unsigned seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::vector<HostProfile> host = Generator(seed).Make();
  test::TempFolder source;
  std::vector<std::unique_ptr<TlxProfile>> profiles;
  std::vector<const TlxProfile*> chosen;
  for (std::size_t p = 0; p < host.size(); ++p) {
    const HostProfile& profile = host[p];
    const std::string data = source / ("data" + std::to_string(p));
    const std::string descriptor =
        source / ("profiles" + std::to_string(p) + "/" + profile.name + ".lyp");
    test::WriteFile(descriptor, "[Profile]\r\nAppInstDataDir=" + data +
                                    "\r\nMarker=" + std::to_string(p) + "\r\n");
    for (std::size_t f = 0; f < profile.files.size(); ++f) {
      test::WriteFile(data + kSlash + test::Native(profile.files[f]), profile.bytes[f]);
    }
    {
      TlxSQLiteConnection db(data + kSlash + "main.db");
      db.Exec("BEGIN");
      db.Exec("CREATE TABLE media(id INTEGER PRIMARY KEY, filename TEXT)");
      for (const Row& row : profile.rows) {
        db.Exec("INSERT INTO media(filename) VALUES(?1)", {row.value});
      }
      db.Exec("COMMIT");
    }
    profiles.push_back(std::make_unique<TlxProfile>(3, profile.name, descriptor, data));
    profiles.back()->SetTotalSizeBytes(0);
    chosen.push_back(profiles.back().get());
  }

  test::ImportHost target;
  const std::string archive = source / "host.lyprofile";
  std::atomic<bool> cancel{false};
  TlxProfileArchiver::CreateArchive(archive, chosen, true, nullptr, cancel);
  std::vector<std::int32_t> all;
  for (std::size_t p = 0; p < host.size(); ++p) all.push_back(static_cast<std::int32_t>(p));
  std::string warning;
  std::vector<TlxImportedProfile> imported;
  TlxProfileArchiver::ExtractArchive(archive, all, 3, nullptr, cancel, warning, &imported);
  ASSERT_EQ(imported.size(), host.size());

  for (std::size_t p = 0; p < host.size(); ++p) {
    const HostProfile& profile = host[p];
    SCOPED_TRACE("profile \"" + profile.name + "\" as \"" + imported[p].ProfileName + "\"");
    std::map<std::string, std::string> files = FilesBelow(imported[p].DataFolder);
    ASSERT_EQ(files.erase("main.db"), 1u);
    std::map<std::string, std::string> byBytes;
    for (const auto& [path, bytes] : files) byBytes[bytes] = path;
    EXPECT_EQ(byBytes.size(), profile.files.size()) << "files of other profiles, or copies";
    std::vector<std::string> arrived;
    for (std::size_t f = 0; f < profile.files.size(); ++f) {
      const auto found = byBytes.find(profile.bytes[f]);
      ASSERT_NE(found, byBytes.end()) << profile.files[f] << " did not arrive";
      arrived.push_back(found->second);
    }

    ASSERT_NE(imported[p].DescriptorPath, "");
    TlxMemIniFile descriptor(imported[p].DescriptorPath);
    EXPECT_EQ(descriptor.ReadString("Profile", "Marker", ""), std::to_string(p));
    EXPECT_EQ(descriptor.ReadString("Profile", "AppInstDataDir", ""),
              imported[p].DataFolder + kSlash);

    const std::vector<std::string> rows = Rows(imported[p].DataFolder + kSlash + "main.db");
    ASSERT_EQ(rows.size(), profile.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r], Expected(profile, profile.rows[r], arrived))
          << "row \"" << profile.rows[r].value << "\"";
    }
  }
}

TEST(NamesRoundTrip, EveryFileRowAndDescriptorStaysWithItsProfile) {
  ASSERT_TRUE(TProfileSQLite::TryLoad());
  for (unsigned seed = 1; seed <= 12; ++seed) RoundTrip(seed);
}

}  // namespace
}  // namespace lx
