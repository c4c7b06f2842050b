#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace lx::cli {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// Stopped by Ctrl-C, as shells report a program ended by SIGINT.
inline constexpr int kExitInterrupted = 130;

// What a verb leaves behind when it adds itself to the command line: the action that runs when
// the user chose it. The action reports failures by throwing (lx::Error for the user's text).
using VerbAction = std::function<int()>;

// Each verb lives in its own file and offers one function of this shape.
using AddVerb = VerbAction (*)(CLI::App& app);

}  // namespace lx::cli
