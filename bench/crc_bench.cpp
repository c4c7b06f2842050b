// CRC-32 of one 64 MiB buffer by zlib's crc32 and by libdeflate's libdeflate_crc32, five times
// each in turn; prints every time and the best of each. Which is faster decides what the engine
// computes its CRC-32 with (every member's bytes pass through it on export, import and check).
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  std::vector<unsigned char> buffer(64u << 20);
  std::mt19937_64 random(1);
  for (auto& byte : buffer) byte = static_cast<unsigned char>(random());
  double bestZlib = 1e9;
  double bestLibdeflate = 1e9;
  for (int run = 0; run < 5; ++run) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    const double zlibSeconds = Seconds([&] {
      a = static_cast<std::uint32_t>(crc32(0, buffer.data(), static_cast<uInt>(buffer.size())));
    });
    const double libdeflateSeconds =
        Seconds([&] { b = libdeflate_crc32(0, buffer.data(), buffer.size()); });
    if (a != b) {
      std::fprintf(stderr, "the two CRC-32 differ\n");
      return 1;
    }
    std::printf("run %d: zlib %.1f ms, libdeflate %.1f ms\n", run + 1, zlibSeconds * 1e3,
                libdeflateSeconds * 1e3);
    bestZlib = std::min(bestZlib, zlibSeconds);
    bestLibdeflate = std::min(bestLibdeflate, libdeflateSeconds);
  }
  const double mib = static_cast<double>(buffer.size()) / (1 << 20);
  std::printf("best: zlib %.0f MiB/s, libdeflate %.0f MiB/s\n", mib / bestZlib,
              mib / bestLibdeflate);
  return 0;
}
