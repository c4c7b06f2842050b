#pragma once

#include <string>

namespace lx::test {

// While it lives, the first listing of a folder whose path ends in `folderSuffix` breaks off
// with a read error after `entries` entries, as a failing disk or network share does. The test
// program's own opendir, readdir and closedir stand before the C library's (POSIX only).
class ListingFault {
 public:
  ListingFault(const std::string& folderSuffix, int entries);
  ~ListingFault();
  ListingFault(const ListingFault&) = delete;
  ListingFault& operator=(const ListingFault&) = delete;

  // Whether the listing broke as planned; a test that never reached it proves nothing.
  bool Struck() const;
};

}  // namespace lx::test
