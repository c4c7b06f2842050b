// Feeds every file of the folders named on the command line through the fuzz target linked in.
// A folder that does not exist is passed over (a target may have no regression yet); an input
// that breaks an invariant aborts the program, naming the file first.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::string folder = argv[i];
    if (!lx::platform::DirectoryExists(folder)) continue;
    if (folder.back() != lx::platform::kPathDelim) folder += lx::platform::kPathDelim;
    lx::platform::FolderEnumeration listing(folder + "*");
    lx::platform::DirEntry entry;
    while (listing.Next(entry)) {
      if ((entry.attr & lx::platform::kAttrDirectory) != 0) continue;
      const std::string path = folder + entry.name;
      std::fprintf(stderr, "%s\n", path.c_str());
      const std::string bytes = lx::platform::ReadWholeFile(path);
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs\n", replayed);
  if (replayed == 0) {
    std::fprintf(stderr, "no input found\n");
    return 1;
  }
  return 0;
}
