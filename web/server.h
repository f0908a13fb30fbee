// The HTTP side of the web view: listens, refuses what is not a plain
// read of a page (methods, malformed targets, missing token), and hands the
// rest to the routes. Built on cpp-httplib's thread pool, so a slow or
// broken client holds one thread for at most its time-outs.
#ifndef ZOL_WEB_SERVER_H_
#define ZOL_WEB_SERVER_H_

#include <memory>
#include <string>

#include "web/access.h"
#include "web/plant_cache.h"
#include "web/returns_desk.h"

namespace httplib {
class Server;
}

namespace zol {
namespace web {

struct Routes;

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8437;  // 0: any free port
  std::string folder;
  float today = 0;
  std::string token;          // empty: no token (loopback only)
  long late_after_days = 14;  // work orders open longer are marked late
  std::string feed_key;       // the calendar feed's ?key=; empty: none
};

class WebServer {
 public:
  explicit WebServer(ServerSettings settings);
  ~WebServer();

  // Binds the address; false with *why when it cannot.
  bool Bind(std::string* why);
  int port() const { return port_; }
  // "http://127.0.0.1:8437"
  std::string Address() const;
  // Serves until Stop (from any thread).
  void Serve();
  void Stop();
  bool chart_available() const { return !chart_js_.empty(); }

 private:
  void Route();
  ServerSettings settings_;
  Access access_;
  PlantCache cache_;
  ReturnsDesk desk_;  // enters the returned work orders while the server runs
  std::string chart_js_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<Routes> routes_;
  int port_ = 0;
};

// Whether every "%" of a request target starts an escape of two hex digits.
bool WellFormedTarget(const std::string& target);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SERVER_H_
