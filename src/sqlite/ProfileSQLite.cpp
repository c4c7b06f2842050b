/*
 * Finds, loads and binds one SQLite library for the whole process, and keeps the result in a
 * single shared State. TryLoad goes through the configured folders, then the system's copy, and
 * remembers the outcome until Unload. Both routes end in BindEntryPoints, which fills the function
 * table that LoadedApi hands out once loading has succeeded. The state has no lock, so calls that
 * change it must not overlap with others.
 */
#include "sqlite/ProfileSQLite.h"

#include <array>
#include <optional>

#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "sqlite/LibLoader.h"
#include "sqlite/SQLiteApi.h"
#include "sqlite/SQLiteConnection.h"

namespace lx {

namespace {

constexpr const char* kLibraryName = "sqlite3";
constexpr int kInterfaceVersion = 0;  // libsqlite3.so.0

// attempted without loaded means a search that failed and is not repeated. An unset search selects
// DefaultSearch; it is kept across Unload.
struct State {
  bool attempted = false;
  bool loaded = false;
  std::array<std::uint64_t, 1> handles{};
  sqlite::Api api;
  std::string library;
  std::optional<TProfileSQLite::Search> search;
};

State& Unit() {
  static State state;
  return state;
}

// Leaves target untouched when the library has no such entry point. The cast trusts the caller to
// pair the name with a member of the right signature, which the compiler cannot check.
template <typename Function>
bool Bind(std::uint64_t handle, const char* name, Function& target) {
  void* address = nullptr;
  if (!TlxLibLoader::FixupStub(handle, name, address)) return false;
  target = reinterpret_cast<Function>(address);
  return true;
}

// The five calls every caller relies on, and the statement calls that let values travel as
// bound parameters instead of inside the statement text. All present in every SQLite 3 since
// 2007; a library that lacks one is not used.
bool BindEntryPoints(std::uint64_t handle) {
  // Filled as a local copy, so a library that lacks a required call leaves the shared table as it
  // was.
  sqlite::Api api;
  bool all = Bind(handle, "sqlite3_open", api.open) && Bind(handle, "sqlite3_exec", api.exec) &&
             Bind(handle, "sqlite3_close", api.close) && Bind(handle, "sqlite3_free", api.free) &&
             Bind(handle, "sqlite3_errmsg", api.errmsg) &&
             Bind(handle, "sqlite3_prepare_v2", api.prepare_v2) &&
             Bind(handle, "sqlite3_bind_text", api.bind_text) &&
             Bind(handle, "sqlite3_step", api.step) &&
             Bind(handle, "sqlite3_finalize", api.finalize) &&
             Bind(handle, "sqlite3_changes", api.changes) &&
             Bind(handle, "sqlite3_column_count", api.column_count) &&
             Bind(handle, "sqlite3_column_type", api.column_type) &&
             Bind(handle, "sqlite3_column_text", api.column_text) &&
             Bind(handle, "sqlite3_column_bytes", api.column_bytes);
  if (!all) return false;
  // Only the media fix-up's one pass uses these; without them it runs statement by statement.
  const bool functions = Bind(handle, "sqlite3_create_function_v2", api.create_function_v2) &&
                         Bind(handle, "sqlite3_user_data", api.user_data) &&
                         Bind(handle, "sqlite3_value_type", api.value_type) &&
                         Bind(handle, "sqlite3_value_text", api.value_text) &&
                         Bind(handle, "sqlite3_value_blob", api.value_blob) &&
                         Bind(handle, "sqlite3_value_bytes", api.value_bytes) &&
                         Bind(handle, "sqlite3_result_text", api.result_text) &&
                         Bind(handle, "sqlite3_result_value", api.result_value) &&
                         Bind(handle, "sqlite3_result_error", api.result_error) &&
                         Bind(handle, "sqlite3_get_autocommit", api.get_autocommit);
  if (!functions) {
    // Binding stops at the first missing name, so some of the group may already be set. Clearing
    // this one pointer marks the whole group as unavailable.
    api.create_function_v2 = nullptr;
  }
  Unit().api = api;
  return true;
}

// The entry has only a Fixup. With no CanFail a failed load is not tolerated, and with no Unfix
// the shared function table has to be reset by TProfileSQLite::Unload.
const std::array<TlxLibItem, 1>& LibraryTable() {
  static const std::array<TlxLibItem, 1> kTable{TlxLibItem{kLibraryName, &BindEntryPoints}};
  return kTable;
}

// The system's shared copy, found by the system's loader on its own search path.
bool LoadSystemCopy(State& state, const std::string& name) {
  // Calls the platform directly because TlxLibLoader::LibraryFile would put the program's folder
  // in front of the bare name.
  platform::LibraryHandle handle = platform::LoadLibraryFile(name);
  if (handle == 0) return false;
  // Stored before binding, so that Unload can release the library if an entry point is missing.
  state.handles[0] = handle;
  if (!BindEntryPoints(handle)) {
    TlxLibLoader::Unload(state.handles, LibraryTable());
    return false;
  }
  return true;
}

}  // namespace

namespace sqlite {
const Api* LoadedApi() {
  // The address stays the same across loads, but Unload resets the table behind it, so callers
  // should ask again instead of keeping the pointer.
  return Unit().loaded ? &Unit().api : nullptr;
}
}  // namespace sqlite

TProfileSQLite::Search TProfileSQLite::DefaultSearch() {
  Search search;
  search.folders.push_back(platform::ProgramFolder());
  if constexpr (platform::kPathDelim == '\\') {
    search.folders.push_back("C:\\Program Files\\Corvanta\\Lyrimo 8\\");
    search.folders.push_back("C:\\Program Files\\Corvanta\\Lyrimo 7\\");
  }
  // Where the host's installation folders do not exist, the system's own SQLite stands in.
  search.systemLibrary = platform::SystemLibraryName(kLibraryName, kInterfaceVersion);
  return search;
}

void TProfileSQLite::SetSearch(Search search) {
  // Takes effect at the next real attempt: after a TryLoad, call Unload first, or the remembered
  // result is returned.
  Unit().search = std::move(search);
}

void TProfileSQLite::ResetSearch() {
  Unit().search.reset();
}

bool TProfileSQLite::TryLoad() {
  State& state = Unit();
  if (state.attempted) return state.loaded;
  // Set before the search, so a failure is remembered as well and later calls do not probe the
  // disk again.
  state.attempted = true;

  const Search search = state.search ? *state.search : DefaultSearch();
  for (const std::string& folder : search.folders) {
    // LibraryFile would read an empty folder as the program's own folder.
    if (folder.empty()) continue;
    if (!platform::FileExists(TlxLibLoader::LibraryFile(folder, kLibraryName))) continue;
    std::string errors;
    state.loaded = TlxLibLoader::Load(folder, state.handles, LibraryTable(), errors);
    if (state.loaded) state.library = platform::LibraryFilePath(state.handles[0]);
    // The first folder that contains the file decides. If that library cannot be loaded or bound,
    // neither the later folders nor the system's copy are tried, and the collected error text is
    // dropped.
    return state.loaded;
  }
  if (!search.systemLibrary.empty() && LoadSystemCopy(state, search.systemLibrary)) {
    state.loaded = true;
    state.library = platform::LibraryFilePath(state.handles[0]);
  }
  return state.loaded;
}

bool TProfileSQLite::IsLoaded() {
  return Unit().loaded;
}

void TProfileSQLite::Unload() {
  State& state = Unit();
  if (state.loaded) {
    // Nothing may still be using the library at this point, because its code goes away with the
    // handle.
    TlxLibLoader::Unload(state.handles, LibraryTable());
    state.loaded = false;
    state.api = sqlite::Api{};
    state.library.clear();
  }
  // Cleared even when nothing was loaded, which lets the next TryLoad search again after a
  // failure.
  state.attempted = false;
}

std::string TProfileSQLite::LoadedLibrary() {
  return Unit().library;
}

void TProfileSQLite::ExecSQL(const std::string& dbPath, const std::string& sql) {
  // The connection is local to this call, so it is destroyed on return and also when the script
  // raises.
  TlxSQLiteConnection connection(dbPath);
  connection.ExecScript(sql);
}

}  // namespace lx
