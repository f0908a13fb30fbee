// The transport of the web view: listens, reads each request within its
// limits and writes the answer a handler gives. It is built on Boost.Asio
// with a few threads for every connection: a connection that sends or
// reads slowly holds no thread, only its few bytes, and is dropped at its
// deadline whatever it sends.
#ifndef ZOL_WEB_HTTP_SERVER_H_
#define ZOL_WEB_HTTP_SERVER_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "web/http/message.h"
#include "web/http/request_head.h"

namespace zol {
namespace web {
namespace http {

struct ServerLimits {
  HeadLimits head;
  // A request's head and body must have come within this of its first
  // byte (or of the connection's start): 408 and closed otherwise.
  std::chrono::milliseconds request_deadline{10000};
  // An answer must have been taken by the client within this.
  std::chrono::milliseconds write_deadline{30000};
  int per_address = 8;          // open connections of one client address
  int most_connections = 1000;  // in all; the file limit may lower it
  int backlog = 1000;
  int threads = 4;
  int requests_per_connection = 100;
};

using Handler = std::function<void(Request& request, Response& response)>;

class Server {
 public:
  Server(ServerLimits limits, Handler handler);
  ~Server();

  // Binds and listens; false with *why when it cannot.
  bool Bind(const std::string& host, int port, std::string* why);
  int port() const;
  // Serves until Stop (from any thread, a signal's thread included).
  void Serve();
  void Stop();

  class Impl;  // the loop and its connections (server.cc)

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace http
}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_HTTP_SERVER_H_
