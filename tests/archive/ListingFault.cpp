/*
 * Stands in front of the C library's folder functions and forwards to them, except for one planned
 * failure. A single process-wide state, guarded by its mutex, links the ListingFault object to the
 * three functions. The constructor arms it, the first matching opendir claims its stream, and
 * readdir counts that stream's entries until it fails once. The break, closedir or the destructor
 * disarms it.
 */
#include "ListingFault.h"

#include <dirent.h>
#include <dlfcn.h>

#include <cerrno>
#include <mutex>

namespace {

struct FaultState {
  std::mutex mutex;
  bool armed = false;
  std::string suffix;
  int entries = 0;
  DIR* target = nullptr;
  int returned = 0;
  bool struck = false;
};

// Built on first use, since opendir may be called before this file's globals would be constructed.
FaultState& State() {
  static FaultState state;
  return state;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

template <typename Function>
Function Next(const char* name) {
  // RTLD_NEXT looks past this program's own definition; an ordinary lookup would find the
  // replacement and recurse.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" DIR* opendir(const char* name) {
  static const auto kReal = Next<DIR* (*)(const char*)>("opendir");
  DIR* dir = kReal(name);
  FaultState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A target already claimed keeps a second matching folder out.
  if (dir != nullptr && state.armed && state.target == nullptr &&
      EndsWith(WithoutTrailingSlash(name), state.suffix)) {
    state.target = dir;
    state.returned = 0;
  }
  return dir;
}

extern "C" struct dirent* readdir(DIR* dir) {
  static const auto kReal = Next<struct dirent* (*)(DIR*)>("readdir");
  {
    FaultState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.armed && dir == state.target) {
      // With `entries` 3, three calls pass through and the fourth fails.
      if (state.returned == state.entries) {
        state.armed = false;
        state.target = nullptr;
        state.struck = true;
        // A folder's end returns null as well; errno alone tells the two apart.
        errno = EIO;
        return nullptr;
      }
      ++state.returned;
    }
  }
  return kReal(dir);
}

extern "C" int closedir(DIR* dir) {
  static const auto kReal = Next<int (*)(DIR*)>("closedir");
  {
    FaultState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A listing closed before its break also uses up the fault, and `struck` stays false.
    if (dir == state.target) {
      state.target = nullptr;
      state.armed = false;
    }
  }
  return kReal(dir);
}

namespace lx::test {

ListingFault::ListingFault(const std::string& folderSuffix, int entries) {
  FaultState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.armed = true;
  state.suffix = WithoutTrailingSlash(folderSuffix);
  state.entries = entries;
  state.target = nullptr;
  state.struck = false;
}

ListingFault::~ListingFault() {
  FaultState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.armed = false;
  state.target = nullptr;
}

bool ListingFault::Struck() const {
  FaultState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.struck;
}

}  // namespace lx::test
