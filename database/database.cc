#include "database/database.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "database/redaction.h"

namespace zol {

QueryResult::~QueryResult() {
  if (result_) PQclear(result_);
}

int QueryResult::rows() const { return PQntuples(result_); }

int QueryResult::columns() const { return PQnfields(result_); }

SqlValue QueryResult::Get(int row, int column) const {
  if (PQgetisnull(result_, row, column)) return std::nullopt;
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<size_t>(PQgetlength(result_, row, column)));
}

std::string QueryResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column));
}

long QueryResult::Whole(int row, int column) const {
  return std::strtol(PQgetvalue(result_, row, column), nullptr, 10);
}

Database::Database(const std::string& connection, const char* application)
    : secrets_(SecretsOf(connection)) {
  // Settings before the address are defaults: the address, expanded in its
  // place, wins over them. A setting given here would win over its PG*
  // variable, so the wait for a connection is set only when
  // PGCONNECT_TIMEOUT does not say.
  std::vector<const char*> keys;
  std::vector<const char*> values;
  if (!std::getenv("PGCONNECT_TIMEOUT")) {
    keys.push_back("connect_timeout");
    values.push_back("10");
  }
  // A server that falls silent mid-sync (a network gone between the sites)
  // is given up within about a minute instead of the system's two hours,
  // so that a sync from cron never hangs holding its plant's lock.
  const char* const kKeepalives[][2] = {
      {"keepalives_idle", "30"},
      {"keepalives_interval", "10"},
      {"keepalives_count", "3"},
      {"tcp_user_timeout", "60000"}};  // data sent and never acknowledged
  for (const auto& [key, value] : kKeepalives) {
    keys.push_back(key);
    values.push_back(value);
  }
  if (!connection.empty()) {
    keys.push_back("dbname");
    values.push_back(connection.c_str());
  }
  keys.push_back("fallback_application_name");
  values.push_back(application);
  keys.push_back("client_encoding");  // the tables' texts are UTF-8
  values.push_back("UTF8");
  keys.push_back(nullptr);
  values.push_back(nullptr);
  connection_ = PQconnectdbParams(keys.data(), values.data(), 1);
  if (!connection_) throw DatabaseError("out of memory for the database connection");
  if (PQstatus(connection_) != CONNECTION_OK) {
    std::string message = PQerrorMessage(connection_);
    KeepSecret(PQpass(connection_));
    PQfinish(connection_);  // no destructor runs for an object never made
    connection_ = nullptr;
    Fail(message);
  }
  KeepSecret(PQpass(connection_));
}

// The password libpq used, wherever it found it (the URL, PGPASSWORD, the
// password file), is kept out of the messages too.
void Database::KeepSecret(const char* password) {
  if (password && *password) secrets_.push_back(password);
}

Database::~Database() {
  if (connection_) PQfinish(connection_);
}

void Database::Fail(const std::string& message) const {
  std::string line = OneLineWithout(message, secrets_);
  throw DatabaseError(line.empty() ? "the database connection failed" : line);
}

QueryResult Database::Checked(pg_result* result) {
  ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN) {
    return QueryResult(result);
  }
  std::string message = result ? PQresultErrorMessage(result) : "";
  if (message.empty()) message = PQerrorMessage(connection_);
  if (result) PQclear(result);
  Fail(message);
}

QueryResult Database::Run(const std::string& sql, const std::vector<SqlValue>& parameters) {
  std::vector<const char*> values;
  values.reserve(parameters.size());
  for (const SqlValue& parameter : parameters) {
    values.push_back(parameter ? parameter->c_str() : nullptr);
  }
  return Checked(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                              values.data(), nullptr, nullptr, 0));
}

void Database::RunScript(const std::string& sql) { Checked(PQexec(connection_, sql.c_str())); }

void Database::CopyIn(const std::string& copy_statement, const std::string& rows) {
  QueryResult started = Checked(PQexec(connection_, copy_statement.c_str()));
  // libpq takes the data a piece at a time; a piece is at most an int long.
  constexpr size_t kPiece = 1 << 20;
  for (size_t at = 0; at < rows.size(); at += kPiece) {
    size_t length = rows.size() - at < kPiece ? rows.size() - at : kPiece;
    if (PQputCopyData(connection_, rows.data() + at, static_cast<int>(length)) != 1) {
      Fail(PQerrorMessage(connection_));
    }
  }
  if (PQputCopyEnd(connection_, nullptr) != 1) Fail(PQerrorMessage(connection_));
  while (pg_result* result = PQgetResult(connection_)) Checked(result);
}

int Database::server_major_version() const { return PQserverVersion(connection_) / 10000; }

void AppendCopyField(const SqlValue& value, bool first, std::string* row) {
  if (!first) *row += '\t';
  if (!value) {
    *row += "\\N";
    return;
  }
  for (char c : *value) {
    switch (c) {
      case '\\':
        *row += "\\\\";
        break;
      case '\t':
        *row += "\\t";
        break;
      case '\n':
        *row += "\\n";
        break;
      case '\r':
        *row += "\\r";
        break;
      default:
        *row += c;
    }
  }
}

}  // namespace zol
