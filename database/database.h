// A connection to the central PostgreSQL database through libpq: values
// only as parameters or as COPY data, never spliced into a statement. Every
// failure is a DatabaseError whose text is the server's (or libpq's) own
// message in one line, with no password in it.
#ifndef ZOL_DATABASE_DATABASE_H_
#define ZOL_DATABASE_DATABASE_H_

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace zol {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A statement parameter or a value read back; none is SQL NULL.
using SqlValue = std::optional<std::string>;

class QueryResult {
 public:
  explicit QueryResult(pg_result* result) : result_(result) {}
  ~QueryResult();
  QueryResult(QueryResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  QueryResult(const QueryResult&) = delete;
  QueryResult& operator=(const QueryResult&) = delete;

  int rows() const;
  int columns() const;
  SqlValue Get(int row, int column) const;
  // The text of a value that is never NULL (a count, a key).
  std::string Text(int row, int column) const;
  long Whole(int row, int column) const;

 private:
  pg_result* result_;
};

class Database {
 public:
  // `connection` is a postgresql:// URL or a list of key=value settings;
  // empty, libpq's PG* variables alone say where. PGPASSFILE and the other
  // variables work as with psql. Throws DatabaseError.
  // `application` names the program to the server (pg_stat_activity).
  explicit Database(const std::string& connection, const char* application = "zolsync");
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs one statement with its parameters ($1, $2, ... in `sql`).
  QueryResult Run(const std::string& sql, const std::vector<SqlValue>& parameters = {});

  // Runs statements separated by ';' without parameters (a schema step).
  void RunScript(const std::string& sql);

  // COPY ... FROM STDIN: `rows` in COPY's text form (see AppendCopyField).
  void CopyIn(const std::string& copy_statement, const std::string& rows);

  // The server's major version (15 for 15.4).
  int server_major_version() const;

 private:
  void KeepSecret(const char* password);
  [[noreturn]] void Fail(const std::string& message) const;
  QueryResult Checked(pg_result* result);

  pg_conn* connection_ = nullptr;
  std::vector<std::string> secrets_;
};

// One field of a COPY text row: NULL as \N, a backslash, tab, line feed and
// carriage return escaped; `first` leaves out the tab before it.
void AppendCopyField(const SqlValue& value, bool first, std::string* row);

}  // namespace zol

#endif  // ZOL_DATABASE_DATABASE_H_
