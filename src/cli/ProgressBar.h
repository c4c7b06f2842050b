#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace lx::cli {

// A one-line progress bar with the status text, redrawn in place on standard error. It draws
// nothing unless standard error is a terminal, so logs and pipes stay clean.
class ProgressBar {
 public:
  ProgressBar();
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(const std::string& status, std::int32_t percent);
  // Ends the line so that later output starts on a fresh one.
  void Finish();

 private:
  bool enabled_;
  bool drawn_ = false;
  std::int32_t lastPercent_ = -1;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace lx::cli
