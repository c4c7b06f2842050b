/*
 * Makes a chosen file call fail on demand. While a FileFaults object lives it is the platform
 * layer's fault hook: each reported call is assigned to a zone by its path, counted per call kind
 * and zone, and failed if it is the chosen one. Tests can run once without a fault point to get
 * the counts, then use them to pick which calls to strike.
 */
#include "FileFaults.h"

#include <algorithm>
#include <set>

namespace lx::test {

namespace {

// The extended-length form names the same file; zones are given without it.
std::string WithoutLongPrefix(const std::string& path) {
  const std::string prefix = "\\\\?\\";
  return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
}

}  // namespace

FileFaults::FileFaults(std::vector<FaultZone> zones, std::optional<FaultPoint> point,
                       std::string cause)
    : zones_(std::move(zones)), point_(std::move(point)), cause_(std::move(cause)) {
  // Registered after the members are initialised, since calls may arrive from then on. There is
  // one hook for the process, and the destructor clears it, so two of these objects must not
  // overlap.
  platform::SetFaultHook(this);
}

FileFaults::~FileFaults() {
  platform::SetFaultHook(nullptr);
}

std::string FileFaults::ZoneOf(const std::string& path) const {
  const std::string plain = WithoutLongPrefix(path);
  // The first matching zone wins, so a narrower zone has to come before a wider one that contains
  // it. An empty suffix matches any path.
  for (const FaultZone& zone : zones_) {
    const bool inFolder = plain.compare(0, zone.folder.size(), zone.folder) == 0;
    const bool withSuffix =
        plain.size() >= zone.suffix.size() &&
        plain.compare(plain.size() - zone.suffix.size(), zone.suffix.size(), zone.suffix) == 0;
    if (inFolder && withSuffix) return zone.name;
  }
  return "other";
}

std::string FileFaults::FailureFor(platform::FileCall call, const std::string& path) {
  const std::string zone = ZoneOf(path);
  // The lock guards the counts and the strike record against calls from several threads; finding
  // the zone needs none, as it only reads the zones.
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted before the decision, so the first call is number 1 and calls are counted even without
  // a fault point.
  const int n = ++counts_[{call, zone}];
  // Empty text means the call goes ahead. Since the number must match exactly, the fault strikes
  // once and later calls succeed.
  if (!point_ || point_->call != call || point_->zone != zone || point_->nth != n) return {};
  struck_ = true;
  struckPath_ = path;
  return cause_;
}

CallCounts FileFaults::Counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

bool FileFaults::Struck() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return struck_;
}

std::string FileFaults::StruckPath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return struckPath_;
}

std::string CallName(platform::FileCall call) {
  switch (call) {
    case platform::FileCall::OpenForRead:
      return "open";
    case platform::FileCall::Create:
      return "create";
    case platform::FileCall::Read:
      return "read";
    case platform::FileCall::Write:
      return "write";
    case platform::FileCall::Sync:
      return "sync";
    case platform::FileCall::CreateFolder:
      return "create folder";
    case platform::FileCall::Remove:
      return "remove";
    case platform::FileCall::Rename:
      return "rename";
    case platform::FileCall::ListOpen:
      return "list open";
    case platform::FileCall::ListNext:
      return "list next";
    case platform::FileCall::Stat:
      return "stat";
    case platform::FileCall::Close:
      return "close";
    case platform::FileCall::RemoveFolder:
      return "remove folder";
    case platform::FileCall::SpaceQuery:
      return "space query";
  }
  return "?";
}

std::string RealisticCause(platform::FileCall call) {
  // Calls are grouped by the kind of failure they plausibly meet: sharing, device, full disk or
  // access.
  switch (call) {
    case platform::FileCall::OpenForRead:
      return "The process cannot access the file because it is being used by another process.";
    case platform::FileCall::Read:
    case platform::FileCall::ListOpen:
    case platform::FileCall::ListNext:
    case platform::FileCall::Stat:
    case platform::FileCall::SpaceQuery:
      return "The request could not be performed because of an I/O device error.";
    case platform::FileCall::Create:
    case platform::FileCall::Write:
    case platform::FileCall::Sync:
    case platform::FileCall::Close:
    case platform::FileCall::CreateFolder:
      return "There is not enough space on the disk.";
    case platform::FileCall::Remove:
    case platform::FileCall::RemoveFolder:
    case platform::FileCall::Rename:
      return "Access is denied.";
  }
  return "Unspecified error.";
}

std::vector<int> CallsToTry(int count) {
  constexpr int kAllUpTo = 12;
  constexpr int kSpread = 8;
  std::set<int> picked;
  if (count <= kAllUpTo) {
    for (int n = 1; n <= count; ++n) picked.insert(n);
  } else {
    picked = {1, (count + 1) / 2, count};
    // For 20 calls this adds 3, 5, 8, 10, 12, 15 and 17 to 1, 10 and 20; the set drops the second
    // 10 and leaves nine in ascending order. Up to 12 calls are all tried, and zero gives an empty
    // list.
    for (int i = 1; i < kSpread; ++i) picked.insert(1 + (count - 1) * i / kSpread);
  }
  return {picked.begin(), picked.end()};
}

}  // namespace lx::test
