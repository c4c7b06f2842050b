#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "profiles/Profile.h"

namespace lx {

class TlxUiInboxChannel;

// The background pass that measures every local profile once. It measures copies of the
// window's profiles and hands each result to the UI thread through the window's inbox, so it
// never touches a record the window owns: the window may close and free its profiles at any
// time, and the sizes arrive whole, never torn. Once the window is gone the pass stops after
// the profile it is measuring.
class TlxSizePass {
 public:
  TlxSizePass() = delete;

  // Runs on the UI thread with the sizes of profile `index`.
  using Measured =
      std::function<void(int index, std::int64_t totalBytes, std::int64_t resourcesBytes)>;
  // How a profile is measured; replaceable so that tests can hold the pass at a profile.
  using Measure = std::function<void(TlxProfile& profile)>;

  // Starts the pass on a thread of its own, which ends by itself.
  static void Start(std::vector<TlxProfile> profiles, std::shared_ptr<TlxUiInboxChannel> inbox,
                    Measured onMeasured);

  // Waits until every pass has ended; the program calls it before it exits, so that no pass is
  // still measuring while the process takes itself down.
  static void WaitForAll();

  // Replaces the measuring of later passes (an empty function restores the real one).
  static void SetMeasure(Measure measure);
};

}  // namespace lx
