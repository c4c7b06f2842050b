#pragma once

namespace lx {

// True when the host application runs on this computer, judged by the named mutexes it holds
// ("LyrimoAppMutex", "LyrimoAppMutex8"). A mutex that exists but cannot be opened for lack of
// rights (the host runs with higher rights) counts as running: its name proves it exists. The
// check neither waits on nor takes a mutex.
bool IsHostRunning();

}  // namespace lx
