/*
 * Builds a throwaway PostgreSQL cluster and drives it through initdb and pg_ctl, each run to its
 * end by RunCommand and checked by its exit status. The constructor makes the folder, has initdb
 * fill it, rewrites the configuration, then calls Start() with a port picked by FreePort(). That
 * folder holds the data, the log and the socket, and the destructor removes it after stopping the
 * server. Under root, the commands pass through AsServerUser(), so the folder must change owner
 * before initdb runs.
 */
#include "tests/postgres_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/process.h"

namespace zol {
namespace testing {
namespace {

constexpr const char* kServerUser = "nobody";

// The folder of initdb and pg_ctl: $ZOL_POSTGRES_BIN, else that of
// PostgreSQL 15 as Debian installs it, else of any version there.
std::string PostgresBin() {
  // Taken without looking for initdb in it: a wrong folder shows up only when the command fails to
  // run.
  if (const char* given = std::getenv("ZOL_POSTGRES_BIN")) return given;
  namespace fs = std::filesystem;
  if (fs::exists("/usr/lib/postgresql/15/bin/initdb")) return "/usr/lib/postgresql/15/bin";
  std::error_code ignored;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
    if (fs::exists(entry.path() / "bin" / "initdb")) return (entry.path() / "bin").string();
  }
  return "";
}

bool IsRoot() { return ::geteuid() == 0; }

bool HaveRunuser() {
  return std::filesystem::exists("/usr/sbin/runuser") || std::filesystem::exists("/sbin/runuser");
}

// A port of 127.0.0.1 that was free a moment ago.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("no socket for a free port");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The port is still 0 from the initialiser, so bind lets the kernel choose one and getsockname
  // reads it back.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  if (port == 0) throw std::runtime_error("no free port on 127.0.0.1");
  return port;
}

void Check(const RunResult& result, const std::string& what, const std::string& log = "") {
  if (result.status != 0) {
    throw std::runtime_error(what + " failed (status " + std::to_string(result.status) +
                             "): " + result.out + result.err + log);
  }
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next command runs. In postgresql.conf the last setting of a name wins, so appended lines
// override those of initdb.
void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::app) << text;
}

}  // namespace

std::string PostgresMissing() {
  if (PostgresBin().empty()) {
    return "PostgreSQL is not installed (no initdb under /usr/lib/postgresql/*/bin; "
           "apt-get install postgresql, or set ZOL_POSTGRES_BIN)";
  }
  if (IsRoot() && (!HaveRunuser() || !::getpwnam(kServerUser))) {
    return "running as root without runuser or the user nobody: PostgreSQL cannot be "
           "started as an unprivileged user";
  }
  return "";
}

PostgresServer::PostgresServer() : bin_(PostgresBin()) {
  std::string pattern = "/tmp/zolpg.XXXXXX";  // a short path: the socket's name is limited
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  // mkdtemp gives access to the owner alone, so without the chown initdb, running as nobody, could
  // not enter the folder.
  if (IsRoot()) {
    const passwd* user = ::getpwnam(kServerUser);
    if (!user || ::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      throw std::runtime_error("cannot give " + folder_ + " to " + kServerUser);
    }
  }
  Command init(AsServerUser({Tool("initdb"), "-D", folder_ + "/data", "-U", "zol", "-A", "trust",
                             "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"}));
  Check(RunCommand(init), "initdb");
  // Only 127.0.0.1, a socket in the test's folder, and no waiting on the
  // disk: a test's data need not outlive the machine.
  Append(folder_ + "/data/postgresql.conf",
         "\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '" + folder_ +
             "'\nfsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
             "max_connections = 60\nshared_buffers = 32MB\n");
  // The first matching line decides, so the zolpw line must stay above the general one, or TCP
  // would ask no password. Truncating keeps the file's owner, so the server can still read it.
  std::ofstream(folder_ + "/data/pg_hba.conf", std::ios::trunc)
      << "local all all trust\n"
         "host all zolpw 127.0.0.1/32 scram-sha-256\n"
         "host all all 127.0.0.1/32 trust\n";
  // Another process can take the port between FreePort() and the server's bind, so each try picks
  // a new one. Attempts 0 and 1 swallow the error; attempt 2 passes it on.
  for (int attempt = 0;; ++attempt) {
    port_ = FreePort();
    try {
      Start();
      return;
    } catch (const std::runtime_error&) {
      if (attempt == 2) throw;
    }
  }
}

PostgresServer::~PostgresServer() {
  try {
    if (running_) Stop("fast");
  } catch (const std::exception&) {
    // Stop() has already cleared running_ by now, so this second try does not test it. No
    // exception may leave a destructor.
    try {
      Stop("immediate");
    } catch (const std::exception&) {
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> PostgresServer::AsServerUser(std::vector<std::string> command) const {
  if (!IsRoot()) return command;
  // The "--" ends runuser's own options, so that a later "-D" reaches initdb or pg_ctl.
  std::vector<std::string> as_user = {"runuser", "-u", kServerUser, "--"};
  as_user.insert(as_user.end(), command.begin(), command.end());
  return as_user;
}

// Gives an empty text while the log file does not exist yet.
std::string PostgresServer::Log() const {
  std::ifstream in(folder_ + "/server.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reuses port_, so after a Stop() the server returns at the same address and earlier URLs still
// hold.
void PostgresServer::Start() {
  Command start(
      AsServerUser({Tool("pg_ctl"), "-D", folder_ + "/data", "-l", folder_ + "/server.log", "-o",
                    "-p " + std::to_string(port_), "-w", "-t", "60", "start"}));
  // Longer than the 60 seconds pg_ctl waits, so pg_ctl can report its own failure before
  // RunCommand kills it.
  start.deadline_ms = 90000;
  Check(RunCommand(start), "pg_ctl start", Log());
  running_ = true;
}

void PostgresServer::Stop(const std::string& mode) {
  Command stop(AsServerUser(
      {Tool("pg_ctl"), "-D", folder_ + "/data", "-m", mode, "-w", "-t", "60", "stop"}));
  stop.deadline_ms = 90000;
  // Cleared before the command runs, so the destructor does not stop again a server that a test
  // has stopped.
  running_ = false;
  Check(RunCommand(stop), "pg_ctl stop", Log());
}

// The names go in unescaped, so they must need no URL encoding.
std::string PostgresServer::Url(const std::string& database, const std::string& user) const {
  return "postgresql://" + user + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PostgresServer::SocketSettings(const std::string& database) const {
  // libpq takes a host that starts with a slash as a socket folder; the port is still needed, as
  // it is part of the socket's file name.
  return "host=" + folder_ + " port=" + std::to_string(port_) + " user=zol dbname=" + database;
}

}  // namespace testing
}  // namespace zol
