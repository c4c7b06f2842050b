#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FaultInjection.h"

namespace lx::test {

// A named place on disk, so that a full disk on the temporary folder and one on the destination
// are different points. A path belongs to the first zone whose folder holds it and that ends in
// the zone's suffix, if it has one; "other" when none. A suffix sets a few files apart from many
// of the same folder (".lnk": the shortcuts among the host's files), so that every call on them is
// tried, not a sample.
struct FaultZone {
  std::string name;
  std::string folder;  // ends in the path delimiter
  std::string suffix = {};
};

// One point a run can fail at: the nth (from 1) call of a kind within a zone, counted over the
// whole run.
struct FaultPoint {
  platform::FileCall call;
  std::string zone;
  int nth = 0;
};

using CallCounts = std::map<std::pair<platform::FileCall, std::string>, int>;

// While alive, sees every file-system call of the process: counts them by kind and zone, and
// fails the one `point` names with `cause`, as the system would.
class FileFaults : public platform::FaultHook {
 public:
  FileFaults(std::vector<FaultZone> zones, std::optional<FaultPoint> point, std::string cause);
  ~FileFaults() override;
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  std::string FailureFor(platform::FileCall call, const std::string& path) override;

  CallCounts Counts() const;
  // Whether the planned call came and failed; a run it never reached proves nothing.
  bool Struck() const;
  // The path the fault struck.
  std::string StruckPath() const;

 private:
  std::string ZoneOf(const std::string& path) const;

  std::vector<FaultZone> zones_;
  std::optional<FaultPoint> point_;
  std::string cause_;
  mutable std::mutex mutex_;
  CallCounts counts_;
  std::string struckPath_;
  bool struck_ = false;
};

// "Write" and so on, for messages.
std::string CallName(platform::FileCall call);
// What the system says when a call of this kind fails for real, in words the user would see.
std::string RealisticCause(platform::FileCall call);
// The calls to try of `count`: all of them when few, otherwise the first, the middle, the last
// and an even spread between.
std::vector<int> CallsToTry(int count);

}  // namespace lx::test
