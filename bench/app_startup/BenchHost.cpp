/*
 * Builds a directory tree that stands for an installed host, and redirects the program's folder
 * lookups to it through environment variables. WriteBenchHost fills the tree once; UseBenchHost is
 * then given the same folder, before the program's code looks its folders up. The two share no
 * state but the layout on disk, so the names ProgramData, Public Documents and Temp must stay
 * equal in both.
 */
#include "BenchHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace lx::bench {

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so a write that fails only at that point is also seen
  // by the test below.
  out.close();
  if (!out) throw std::runtime_error("could not write " + path.string());
}

// Pads with zeros on the left and never cuts: 7 at width 3 gives "007", 1234 at width 3 stays
// "1234".
std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') +
         text;
}

// The files beyond the three every profile has: media under Resources (counted apart by the
// size pass) and library files beside them, in folders of at most 100.
fs::path ExtraFile(const fs::path& data, int n) {
  // Even and odd numbers go to different trees, so 200 consecutive numbers put 100 files in each
  // set folder: 405 becomes Library/set 02/song 00405.db.
  const std::string set = "set " + Padded(n / 200, 2);
  if (n % 2 == 0) return data / "Resources" / "Images" / set / ("slide " + Padded(n, 5) + ".jpg");
  return data / "Library" / set / ("song " + Padded(n, 5) + ".db");
}

}  // namespace

void WriteBenchHost(const std::string& folder, const BenchHostShape& shape) {
  const fs::path root = fs::absolute(folder);
  const fs::path corvanta = root / "ProgramData" / "Corvanta";
  // Checked before anything is written. A run that failed after creating this folder blocks a
  // repeat in the same place too.
  if (fs::exists(corvanta)) throw std::runtime_error(root.string() + " already holds a host");
  fs::create_directories(corvanta / "Lyrimo.v7" / "Profiles");
  fs::create_directories(corvanta / "Lyrimo.v8" / "Profiles");
  fs::create_directories(root / "Temp");
  const std::string small(512, 'x');
  for (int i = 0; i < shape.profiles; ++i) {
    const std::string name = "Service " + Padded(i + 1, 3);
    const fs::path data = root / "Public Documents" / "Corvanta" / "Lyrimo" / name;
    WriteText(data / "main.db", std::string(4096, 'm'));
    WriteText(data / "media.db", std::string(4096, 'd'));
    WriteText(data / "Settings" / "layout.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<layout screens=\"2\"/>\r\n");
    // Numbers 0 to 2 stand for the three files written above, so a count of 6 adds files 3, 4 and
    // 5, and a count below 3 still leaves three.
    for (int n = 3; n < shape.filesPerProfile; ++n) WriteText(ExtraFile(data, n), small);
    // The descriptor holds an absolute path because `root` is absolute, so it stays valid whatever
    // the reader's working directory is.
    WriteText(corvanta / "Lyrimo.v8" / "Profiles" / (name + ".lyp"),
              "[Profile]\r\nAppInstDataDir=" + data.string() + "\r\nName=" + name +
                  "\r\n\r\n[Display]\r\nScreens=2\r\n");
  }
}

void UseBenchHost(const std::string& folder) {
  const fs::path root = fs::absolute(folder);
  ::setenv("LYRIMO_PROGRAMDATA", (root / "ProgramData").c_str(), 1);
  ::setenv("LYRIMO_PUBLIC_DOCUMENTS", (root / "Public Documents").c_str(), 1);
  ::setenv("TMPDIR", (root / "Temp").c_str(), 1);
}

}  // namespace lx::bench
