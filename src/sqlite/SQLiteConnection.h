#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

// One open database file of the loaded SQLite library (TProfileSQLite::TryLoad first). Values
// reach statements only as bound parameters, never inside the statement text.
class TlxSQLiteConnection {
 public:
  using Row = std::vector<std::optional<std::string>>;  // nullopt for NULL

  // Opens `dbPath`, creating a missing file as SQLite does. Raises lx::Error "SQLite not loaded"
  // or "Failed to open database "<path>": error <code>".
  explicit TlxSQLiteConnection(const std::string& dbPath);
  ~TlxSQLiteConnection();
  TlxSQLiteConnection(const TlxSQLiteConnection&) = delete;
  TlxSQLiteConnection& operator=(const TlxSQLiteConnection&) = delete;

  // Runs one statement with `parameters` bound to ?1, ?2, ... as text and returns the number of
  // rows it changed. Raises lx::Error "SQL error on "<path>": <SQLite's message>".
  int Exec(const std::string& sql, const std::vector<std::string>& parameters = {});
  // The rows of one query, every column as text.
  std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& parameters = {});
  // Runs statement text as it is, several statements allowed (sqlite3_exec); same errors.
  void ExecScript(const std::string& sql);

  // A value as SQLite stores it.
  enum class ValueType { Integer, Float, Text, Blob, Null };
  // What a function made of its argument.
  struct FunctionResult {
    enum class Kind {
      Same,   // the argument itself, type and all
      Text,   // `text`, as a TEXT value
      Error,  // the statement fails with `text` as its message
    };
    Kind kind = Kind::Same;
    std::string text;
  };
  // Receives the argument's type and bytes: the text of a TEXT value, the bytes of a BLOB, and
  // nothing for the other types.
  using Function = std::function<FunctionResult(ValueType type, std::string_view bytes)>;
  // Makes `function` callable by `name` with one argument in this connection's statements. False
  // when the library offers no way to define functions. An exception leaving `function` fails
  // the statement that called it.
  bool DefineFunction(const std::string& name, Function function);
  // Whether a transaction is open (BEGIN without its COMMIT or ROLLBACK yet). Only with
  // DefineFunction's entry points; raises lx::Error "SQLite cannot tell" without them.
  bool InTransaction() const;

 private:
  class Statement;
  [[noreturn]] void Fail(const std::string& message) const;

  std::string FPath;
  void* FDb = nullptr;
  // Kept at fixed addresses for SQLite until the connection is closed.
  std::vector<std::unique_ptr<Function>> FFunctions;
};

}  // namespace lx
