#pragma once

#include <cstdint>

// The few entry points of the SQLite C interface the engine calls, declared here because the
// library is loaded at run time and never linked. Connections and statements stay opaque.
namespace lx::sqlite {

inline constexpr int kOk = 0;
inline constexpr int kRow = 100;
inline constexpr int kDone = 101;
inline constexpr int kIntegerColumn = 1;
inline constexpr int kFloatColumn = 2;
inline constexpr int kTextColumn = 3;
inline constexpr int kBlobColumn = 4;
inline constexpr int kNullColumn = 5;
inline constexpr int kUtf8 = 1;

using ExecCallback = int (*)(void*, int, char**, char**);
// Null: the bound text outlives the statement's use of it, so SQLite need not copy it.
using BindDestructor = void (*)(void*);
// SQLite's SQLITE_TRANSIENT: it copies the text before the call returns.
inline BindDestructor Transient() {
  return reinterpret_cast<BindDestructor>(static_cast<std::intptr_t>(-1));
}
using ScalarFunction = void (*)(void* context, int argumentCount, void** arguments);
using StepFunction = void (*)(void* context, int argumentCount, void** arguments);
using FinalFunction = void (*)(void* context);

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

  // Application-defined functions. Optional: null when the library lacks them, and then no
  // function can be defined.
  int (*create_function_v2)(void* db, const char* name, int argumentCount, int textEncoding,
                            void* userData, ScalarFunction function, StepFunction step,
                            FinalFunction final, void (*destroy)(void*)) = nullptr;
  void* (*user_data)(void* context) = nullptr;
  int (*value_type)(void* value) = nullptr;
  const unsigned char* (*value_text)(void* value) = nullptr;
  const void* (*value_blob)(void* value) = nullptr;
  int (*value_bytes)(void* value) = nullptr;
  void (*result_text)(void* context, const char* text, int bytes,
                      BindDestructor destructor) = nullptr;
  void (*result_value)(void* context, void* value) = nullptr;
  void (*result_error)(void* context, const char* message, int bytes) = nullptr;
  int (*get_autocommit)(void* db) = nullptr;

  bool CanDefineFunctions() const {
    return create_function_v2 && user_data && value_type && value_text && value_blob &&
           value_bytes && result_text && result_value && result_error && get_autocommit;
  }
};

// The bound entry points while TProfileSQLite has the library loaded, else nullptr.
const Api* LoadedApi();

}  // namespace lx::sqlite
