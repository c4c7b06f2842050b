#pragma once

#include <optional>
#include <string>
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

 private:
  class Statement;
  [[noreturn]] void Fail(const std::string& message) const;

  std::string FPath;
  void* FDb = nullptr;
};

}  // namespace lx
