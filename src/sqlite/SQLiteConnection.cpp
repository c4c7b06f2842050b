#include "sqlite/SQLiteConnection.h"

#include <limits>
#include <memory>

#include "platform/Error.h"
#include "sqlite/SQLiteApi.h"

namespace lx {

namespace {

const sqlite::Api& Api() {
  const sqlite::Api* api = sqlite::LoadedApi();
  if (api == nullptr) throw Error("SQLite not loaded");
  return *api;
}

int TextLength(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw Error("SQL text too long");
  }
  return static_cast<int>(text.size());
}

}  // namespace

// A prepared statement, finalized on every way out.
class TlxSQLiteConnection::Statement {
 public:
  Statement(const TlxSQLiteConnection& connection, const std::string& sql,
            const std::vector<std::string>& parameters)
      : FConnection(connection), FApi(Api()), FStatement(nullptr, Finalizer{&FApi}) {
    void* statement = nullptr;
    int prepared =
        FApi.prepare_v2(connection.FDb, sql.c_str(), TextLength(sql) + 1, &statement, nullptr);
    // Owned before anything can fail: an unfinalized statement would keep the database open.
    FStatement.reset(statement);
    if (prepared != sqlite::kOk) connection.Fail(FApi.errmsg(connection.FDb));
    if (!FStatement) connection.Fail("no statement");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const std::string& value = parameters[i];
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
      if (FApi.column_type(FStatement.get(), c) == sqlite::kNullColumn) {
        row.emplace_back(std::nullopt);
        continue;
      }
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

TlxSQLiteConnection::~TlxSQLiteConnection() {
  const sqlite::Api* api = sqlite::LoadedApi();
  if (FDb != nullptr && api != nullptr) api->close(FDb);
}

void TlxSQLiteConnection::Fail(const std::string& message) const {
  throw Error("SQL error on \"" + FPath + "\": " + message);
}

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
    message = errorMessage;
    api.free(errorMessage);
  }
  Fail(message);
}

}  // namespace lx
