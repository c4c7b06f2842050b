#pragma once

#include <cstdint>

// The few entry points of the SQLite C interface the engine calls, declared here because the
// library is loaded at run time and never linked. Connections and statements stay opaque.
namespace lx::sqlite {

inline constexpr int kOk = 0;
inline constexpr int kRow = 100;
inline constexpr int kDone = 101;
inline constexpr int kNullColumn = 5;

using ExecCallback = int (*)(void*, int, char**, char**);
// Null: the bound text outlives the statement's use of it, so SQLite need not copy it.
using BindDestructor = void (*)(void*);

struct Api {
  int (*open)(const char* path, void** db) = nullptr;
  int (*exec)(void* db, const char* sql, ExecCallback callback, void* argument,
              char** errorMessage) = nullptr;
  int (*close)(void* db) = nullptr;
  void (*free)(void* memory) = nullptr;
  const char* (*errmsg)(void* db) = nullptr;
  int (*prepare_v2)(void* db, const char* sql, int bytes, void** statement,
                    const char** tail) = nullptr;
  int (*bind_text)(void* statement, int index, const char* text, int bytes,
                   BindDestructor destructor) = nullptr;
  int (*step)(void* statement) = nullptr;
  int (*finalize)(void* statement) = nullptr;
  int (*changes)(void* db) = nullptr;
  int (*column_count)(void* statement) = nullptr;
  int (*column_type)(void* statement, int column) = nullptr;
  const unsigned char* (*column_text)(void* statement, int column) = nullptr;
  int (*column_bytes)(void* statement, int column) = nullptr;
};

// The bound entry points while TProfileSQLite has the library loaded, else nullptr.
const Api* LoadedApi();

}  // namespace lx::sqlite
