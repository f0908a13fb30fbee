// A PostgreSQL server of a test's own: a fresh cluster (initdb) in a
// temporary folder, listening on a free port of 127.0.0.1 only, started with
// pg_ctl and stopped when the object goes. As root, the server runs as the
// user nobody (PostgreSQL refuses to run as root).
//
//   if (std::string why = PostgresMissing(); !why.empty()) GTEST_SKIP() << why;
//   PostgresServer server;
//   RunProgram("zolsync", "", dir, {}, -1, {"--database", server.Url(), ...});
//
// The superuser `zol` connects without a password; the user `zolpw`, once a
// test has made it (CREATE ROLE zolpw LOGIN PASSWORD ...), must give its
// password over TCP.
#ifndef ZOL_TESTS_POSTGRES_SERVER_H_
#define ZOL_TESTS_POSTGRES_SERVER_H_

#include <string>
#include <vector>

namespace zol {
namespace testing {

// Why no server can be started here ("PostgreSQL is not installed ..."),
// empty when one can.
std::string PostgresMissing();

class PostgresServer {
 public:
  // Throws std::runtime_error (with the server's log) when it cannot start.
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  int port() const { return port_; }
  // postgresql://USER@127.0.0.1:PORT/DATABASE
  std::string Url(const std::string& database = "postgres", const std::string& user = "zol") const;
  // The settings for a connection by the folder's socket, for the test's
  // own queries.
  std::string SocketSettings(const std::string& database = "postgres") const;

  // Stops the server: "fast" (sessions ended cleanly) or "immediate" (as if
  // it went away: no session is told).
  void Stop(const std::string& mode = "fast");
  void Start();

 private:
  std::vector<std::string> AsServerUser(std::vector<std::string> command) const;
  std::string Tool(const std::string& name) const { return bin_ + "/" + name; }
  std::string Log() const;

  std::string bin_;
  std::string folder_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace testing
}  // namespace zol

#endif  // ZOL_TESTS_POSTGRES_SERVER_H_
