// The web view's own rules over the transport (web/http/): which hosts it
// answers, who may ask, which methods and targets it takes, and then the
// routes. Every request passes here before any page is made.
#ifndef ZOL_WEB_SERVER_H_
#define ZOL_WEB_SERVER_H_

#include <memory>
#include <string>
#include <vector>

#include "web/access.h"
#include "web/http/router.h"
#include "web/http/server.h"
#include "web/plant_cache.h"
#include "web/returns_desk.h"
#include "web/signin/accounts.h"

namespace zol {
namespace web {

struct Routes;

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 8437;  // 0: any free port
  std::string folder;
  // The central database's address (zolweb --database): the plants of the
  // centre are served instead of a folder.
  std::string database;
  float today = 0;
  std::string token;          // empty: no token
  long late_after_days = 14;  // work orders open longer are marked late
  std::string feed_key;       // the calendar feed's ?key=; empty: none
  bool accounts = false;      // the people of `people` sign in
  Accounts people;
  std::string users_file;  // read again when it changes, when not empty
  // "http://10.1.2.3:8437" (no "/" at its end): what the QR codes and
  // links hold; empty: the listening address.
  std::string public_url;
  http::ServerLimits limits;
};

class CentralView;

class WebServer {
 public:
  explicit WebServer(ServerSettings settings);
  ~WebServer();

  // Binds the address; false with *why when it cannot.
  bool Bind(std::string* why);
  int port() const { return http_.port(); }
  // "http://127.0.0.1:8437"
  std::string Address() const;
  // The public URL, or the listening address without one.
  std::string LinkBase() const;
  // Serves until Stop (from any thread).
  void Serve();
  void Stop() { http_.Stop(); }
  bool chart_available() const { return !chart_js_.empty(); }

 private:
  void Answer(http::Request& request, http::Response& response);
  bool HostServed(const std::string& host_header) const;

  ServerSettings settings_;
  Access access_;
  PlantCache cache_;
  ReturnsDesk desk_;  // enters the returned work orders while the server runs
  std::string chart_js_;
  std::vector<std::string> hosts_;  // besides loopback ones
  bool any_address_host_ = false;   // every IP address is a host served
  http::Router router_;
  std::unique_ptr<Routes> routes_;
  std::unique_ptr<CentralView> central_;
  http::Server http_;
};

// Whether every "%" of a request target starts an escape of two hex digits.
bool WellFormedTarget(const std::string& target);

// The host of a Host header ("[::1]:8437" gives "::1"); empty when it is
// not a plain host and port.
std::string HostOf(const std::string& host_header);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SERVER_H_
