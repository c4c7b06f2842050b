/*
 * Draws the bar by returning the cursor to the start of the line and overwriting it in one write.
 * Update remembers the last percentage and time to limit redraws, and drawn_ records that a line
 * is still open. Finish closes that line once, so the destructor may call it again without harm.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "platform/Console.h"

namespace lx::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr std::size_t kStatusWidth = 60;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

// At most `width` characters of UTF-8 text, never cutting a character in two.
std::string Shortened(const std::string& text, std::size_t width) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so they are not counted.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == width) return text.substr(0, i);
    ++chars;
  }
  return text;
}

}  // namespace

ProgressBar::ProgressBar() : enabled_(platform::StderrIsTerminal()) {}

ProgressBar::~ProgressBar() {
  Finish();
}

void ProgressBar::Update(const std::string& status, std::int32_t percent) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  // A new percentage is drawn at once; a change of status alone waits until 100 ms have passed
  // since the last draw.
  if (percent == lastPercent_ && now - lastDraw_ < kRedrawEvery) return;
  lastPercent_ = percent;
  lastDraw_ = now;
  const int clamped = std::clamp(percent, 0, 100);
  // Integer division rounds down: 45 percent fills 13 of 30 cells, and only 100 fills them all.
  const int filled = clamped * kBarWidth / 100;
  std::string line = "\r[" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') +
                     "] " + std::to_string(clamped) + "% " + Shortened(status, kStatusWidth);
  line += "\x1b[K";  // clear what a longer status left behind
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  drawn_ = false;
  std::fputs("\n", stderr);
  std::fflush(stderr);
}

}  // namespace lx::cli
