#pragma once

#include <cstddef>
#include <exception>
#include <functional>

namespace lx::test {

// Runs `work` to its end on a new thread whose stack holds only `bytes`, and rethrows what it
// threw. A walk whose stack grows with the depth of a folder tree overflows here long before a
// real worker thread would, so a test can show it with a tree the test system can hold.
void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work);

// A stack small enough that a walk costing stack per level of a tree of `kDeepTreeLevels`
// overflows it. Wine resolves a long path one level at a time on every call, so there the tree
// is shallower to keep the tests quick.
inline constexpr std::size_t kSmallStack = 128 << 10;
#ifdef _WIN32
inline constexpr int kDeepTreeLevels = 200;
#else
inline constexpr int kDeepTreeLevels = 500;
#endif

}  // namespace lx::test
