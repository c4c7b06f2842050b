/*
 * Runs SQL on one database file through the function pointers of an SQLite library loaded at run
 * time. Exec and Query each build a short-lived Statement that prepares, binds and steps, and is
 * finalized when it leaves scope; ExecScript hands a whole script to the library instead. Failures
 * to prepare, bind, step or run a script end in Fail, which puts the path before the message.
 * DefineFunction registers CallFunction as the shared entry for user functions and tells them
 * apart by the user-data pointer. The library has to stay loaded while a connection is in use.
 */
#include "sqlite/SQLiteConnection.h"

#include <exception>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/Error.h"
#include "sqlite/SQLiteApi.h"

namespace lx {

namespace {

const sqlite::Api& Api() {
  const sqlite::Api* api = sqlite::LoadedApi();
  if (api == nullptr) throw Error("SQLite not loaded");
  return *api;
}

// SQLite takes lengths as int, and a negative length tells it to read up to the first NUL. A size
// above 2147483647 would be mangled by the cast, so it raises instead.
int TextLength(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw Error("SQL text too long");
  }
  return static_cast<int>(text.size());
}

TlxSQLiteConnection::ValueType TypeOf(int type) {
  switch (type) {
    case sqlite::kIntegerColumn:
      return TlxSQLiteConnection::ValueType::Integer;
    case sqlite::kFloatColumn:
      return TlxSQLiteConnection::ValueType::Float;
    case sqlite::kTextColumn:
      return TlxSQLiteConnection::ValueType::Text;
    case sqlite::kBlobColumn:
      return TlxSQLiteConnection::ValueType::Blob;
    default:
      return TlxSQLiteConnection::ValueType::Null;
  }
}

// Called by SQLite from inside a statement: nothing may be thrown through it.
void CallFunction(void* context, int argumentCount, void** arguments) {
  // Read directly rather than through Api(), whose exception would leave from outside the try
  // block and pass through SQLite.
  const sqlite::Api& api = *sqlite::LoadedApi();
  try {
    // The pointer DefineFunction registered; FFunctions of the connection owns the object behind
    // it.
    const auto& function = *static_cast<TlxSQLiteConnection::Function*>(api.user_data(context));
    if (argumentCount != 1) throw Error("one argument expected");
    void* argument = arguments[0];
    const TlxSQLiteConnection::ValueType type = TypeOf(api.value_type(argument));
    std::string_view bytes;
    // A BLOB is read as bytes: reading it as text would mark the value as text, and a BLOB
    // handed back unchanged would be stored as TEXT.
    if (type == TlxSQLiteConnection::ValueType::Text) {
      const unsigned char* text = api.value_text(argument);
      if (text != nullptr) {
        // The text is fetched before its length because value_text may convert the value to UTF-8,
        // which changes the byte count.
        bytes = {reinterpret_cast<const char*>(text),
                 static_cast<std::size_t>(api.value_bytes(argument))};
      }
    } else if (type == TlxSQLiteConnection::ValueType::Blob) {
      const void* blob = api.value_blob(argument);
      if (blob != nullptr) {
        bytes = {static_cast<const char*>(blob),
                 static_cast<std::size_t>(api.value_bytes(argument))};
      }
    }
    TlxSQLiteConnection::FunctionResult result = function(type, bytes);
    switch (result.kind) {
      case TlxSQLiteConnection::FunctionResult::Kind::Same:
        api.result_value(context, argument);
        break;
      case TlxSQLiteConnection::FunctionResult::Kind::Text:
        // result.text dies at the end of the try block, so SQLite has to take its own copy.
        api.result_text(context, result.text.data(), TextLength(result.text), sqlite::Transient());
        break;
      case TlxSQLiteConnection::FunctionResult::Kind::Error:
        api.result_error(context, result.text.c_str(), -1);
        break;
    }
  } catch (const std::exception& e) {
    api.result_error(context, e.what(), -1);
  } catch (...) {
    api.result_error(context, "function failed", -1);
  }
}

}  // namespace

// A prepared statement, finalized on every way out.
class TlxSQLiteConnection::Statement {
 public:
  Statement(const TlxSQLiteConnection& connection, const std::string& sql,
            const std::vector<std::string>& parameters)
      : FConnection(connection), FApi(Api()), FStatement(nullptr, Finalizer{&FApi}) {
    void* statement = nullptr;
    // The length counts the terminating NUL, so "SELECT 1" passes 9. The null tail pointer
    // discards whatever follows the first statement, which is why scripts go through ExecScript.
    int prepared =
        FApi.prepare_v2(connection.FDb, sql.c_str(), TextLength(sql) + 1, &statement, nullptr);
    // Owned before anything can fail: an unfinalized statement would keep the database open.
    FStatement.reset(statement);
    if (prepared != sqlite::kOk) connection.Fail(FApi.errmsg(connection.FDb));
    // Empty or comment-only SQL prepares without an error but yields no statement, and stepping a
    // null one would be misuse.
    if (!FStatement) connection.Fail("no statement");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const std::string& value = parameters[i];
      // Parameter numbers start at 1, so parameters[0] becomes ?1. The null destructor makes
      // SQLite keep a pointer into the caller's vector, which must stay unchanged until this
      // Statement is gone; in Exec and Query it is a local that ends first.
      if (FApi.bind_text(FStatement.get(), static_cast<int>(i) + 1, value.data(), TextLength(value),
                         nullptr) != sqlite::kOk) {
        connection.Fail(FApi.errmsg(connection.FDb));
      }
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while a row is there to read.
  bool Step() {
    int result = FApi.step(FStatement.get());
    if (result == sqlite::kRow) return true;
    if (result == sqlite::kDone) return false;
    FConnection.Fail(FApi.errmsg(FConnection.FDb));
  }

  Row CurrentRow() const {
    Row row;
    int columns = FApi.column_count(FStatement.get());
    for (int c = 0; c < columns; ++c) {
      // The type is asked before column_text, which may convert the value and leave the type
      // undefined. This test also keeps NULL apart from an empty string.
      if (FApi.column_type(FStatement.get(), c) == sqlite::kNullColumn) {
        row.emplace_back(std::nullopt);
        continue;
      }
      // column_text must come before column_bytes, so that the length is that of the converted
      // text: the integer 42 gives "42" and 2 bytes. Taking the length from SQLite keeps embedded
      // NULs.
      const unsigned char* text = FApi.column_text(FStatement.get(), c);
      int bytes = FApi.column_bytes(FStatement.get(), c);
      row.emplace_back(text == nullptr ? std::string()
                                       : std::string(reinterpret_cast<const char*>(text),
                                                     static_cast<std::size_t>(bytes)));
    }
    return row;
  }

 private:
  struct Finalizer {
    const sqlite::Api* api;
    void operator()(void* statement) const { api->finalize(statement); }
  };

  const TlxSQLiteConnection& FConnection;
  // Declared before FStatement because members are initialized in this order and the Finalizer
  // stores the address FApi refers to.
  const sqlite::Api& FApi;
  std::unique_ptr<void, Finalizer> FStatement;
};

TlxSQLiteConnection::TlxSQLiteConnection(const std::string& dbPath) : FPath(dbPath) {
  const sqlite::Api& api = Api();
  int result = api.open(dbPath.c_str(), &FDb);
  if (result != sqlite::kOk) {
    // SQLite hands out a connection even when the open fails; it must be closed all the same.
    if (FDb != nullptr) api.close(FDb);
    FDb = nullptr;
    throw Error("Failed to open database \"" + dbPath + "\": error " + std::to_string(result));
  }
}

// Closing happens in the body, before the members are destroyed, so the functions in FFunctions
// outlive SQLite's use of them. Once the library is unloaded there is no close to call, so
// connections should end before Unload.
TlxSQLiteConnection::~TlxSQLiteConnection() {
  const sqlite::Api* api = sqlite::LoadedApi();
  if (FDb != nullptr && api != nullptr) api->close(FDb);
}

void TlxSQLiteConnection::Fail(const std::string& message) const {
  throw Error("SQL error on \"" + FPath + "\": " + message);
}

// Rows the statement returns are stepped over and dropped, since it has finished only when Step
// returns false. SQLite's change count covers INSERT, UPDATE and DELETE; other statements do not
// set it.
int TlxSQLiteConnection::Exec(const std::string& sql, const std::vector<std::string>& parameters) {
  Statement statement(*this, sql, parameters);
  while (statement.Step()) {
  }
  return Api().changes(FDb);
}

std::vector<TlxSQLiteConnection::Row> TlxSQLiteConnection::Query(
    const std::string& sql, const std::vector<std::string>& parameters) {
  Statement statement(*this, sql, parameters);
  std::vector<Row> rows;
  while (statement.Step()) rows.push_back(statement.CurrentRow());
  return rows;
}

void TlxSQLiteConnection::ExecScript(const std::string& sql) {
  const sqlite::Api& api = Api();
  char* errorMessage = nullptr;
  int result = api.exec(FDb, sql.c_str(), nullptr, nullptr, &errorMessage);
  if (result == sqlite::kOk) return;
  std::string message;
  if (errorMessage != nullptr) {
    // The message is SQLite's own allocation: it is copied first, then released with SQLite's
    // free, before Fail throws.
    message = errorMessage;
    api.free(errorMessage);
  }
  Fail(message);
}

bool TlxSQLiteConnection::DefineFunction(const std::string& name, Function function) {
  const sqlite::Api& api = Api();
  if (!api.CanDefineFunctions()) return false;
  auto owned = std::make_unique<Function>(std::move(function));
  // SQLite gets a bare pointer and no destroy callback, so ownership stays here. If registration
  // fails, Fail throws and `owned` deletes the function. Defining a name again leaves the earlier
  // function in FFunctions until the connection ends.
  if (api.create_function_v2(FDb, name.c_str(), 1, sqlite::kUtf8, owned.get(), &CallFunction,
                             nullptr, nullptr, nullptr) != sqlite::kOk) {
    Fail(api.errmsg(FDb));
  }
  FFunctions.push_back(std::move(owned));
  return true;
}

bool TlxSQLiteConnection::InTransaction() const {
  const sqlite::Api& api = Api();
  if (!api.CanDefineFunctions()) throw Error("SQLite cannot tell");
  // Autocommit is on outside a transaction and BEGIN turns it off, so 0 means one is open.
  return api.get_autocommit(FDb) == 0;
}

}  // namespace lx
