#include "web/http/server.h"

#include <sys/resource.h>

#include <atomic>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/asio.hpp>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zol {
namespace web {
namespace http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// How many bytes one read takes at most: the largest head and body there
// can be, read into one buffer of each thread (a waiting connection holds
// no buffer of its own).
constexpr size_t kReadSize = 16 * 1024;
// How long a refused client's bytes are read and dropped before the close.
constexpr std::chrono::milliseconds kLingerTime{2000};

std::string Answer(int status, const std::string& message) {
  std::string body = message + "\n";
  return "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) +
         "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Now as HTTP writes it: "Sun, 03 Jan 2027 00:07:00 GMT".
std::string HttpDate() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

// Lets as many files be open as the system allows this process, and says
// how many connections that leaves room for.
int ConnectionsTheFileLimitAllows(int wanted) {
  struct rlimit files;
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return wanted;
  if (files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
  }
  long room = static_cast<long>(files.rlim_cur) - 64;  // the data files, the journal, the log
  return room < wanted ? static_cast<int>(room < 16 ? 16 : room) : wanted;
}

}  // namespace

class Server::Impl {
 public:
  Impl(ServerLimits limits, Handler handler)
      : limits_(limits), handler_(std::move(handler)), acceptor_(io_) {
    limits_.most_connections = ConnectionsTheFileLimitAllows(limits_.most_connections);
  }

  bool Bind(const std::string& host, int port, std::string* why);
  int port() const { return port_; }
  void Serve();
  void Stop();

  // The count of a client address's connections: false when it has its
  // most already (the count is then left as it was).
  bool Admit(const std::string& address);
  void Leave(const std::string& address);

  const ServerLimits& limits() const { return limits_; }
  const Handler& handler() const { return handler_; }

 private:
  void Accept();

  ServerLimits limits_;
  Handler handler_;
  // Before the loop: the connections it ends at its own end count out here.
  std::mutex counts_mutex_;
  std::unordered_map<std::string, int> per_address_;
  int open_ = 0;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  asio::steady_timer accept_pause_{io_};
  int port_ = 0;
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Server::Impl& server, tcp::socket socket, std::string peer)
      : server_(server),
        socket_(std::move(socket)),
        timer_(socket_.get_executor()),
        peer_(std::move(peer)),
        head_(server.limits().head) {}
  ~Connection() { server_.Leave(peer_); }

  void Start() {
    ArmDeadline(server_.limits().request_deadline);
    Go();
  }

 private:
  enum class Phase { kHead, kBody, kWrite, kLinger, kDone };

  void ArmDeadline(std::chrono::milliseconds within) {
    ++generation_;
    timer_.expires_after(within);
    timer_.async_wait([self = shared_from_this(), generation = generation_](error_code ec) {
      if (ec || generation != self->generation_) return;
      self->OnDeadline();
    });
  }

  void OnDeadline() {
    if (phase_ == Phase::kWrite || phase_ == Phase::kLinger || phase_ == Phase::kDone ||
        !head_.started()) {
      Close();  // an idle connection, or a client that does not read
      return;
    }
    Refuse(408, "the request did not come whole within 10 seconds");
  }

  // Uses what has come: the head, the body, then the answer; reads more
  // when that is not enough.
  void Go() {
    if (phase_ == Phase::kHead) {
      size_t used = head_.Feed(in_.data(), in_.size());
      in_.erase(0, used);
      if (head_.state() == HeadReader::State::kRefused) {
        Refuse(head_.status(), head_.why());
        return;
      }
      if (head_.state() == HeadReader::State::kReading) {
        Read();
        return;
      }
      phase_ = Phase::kBody;
      // A client that waits for leave to send its body gets it at once (it
      // is a few bytes, taken by the socket's buffer).
      if (head_.body_length() > in_.size() && head_.request().Header("expect") == "100-continue") {
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        error_code ignored;
        socket_.write_some(asio::buffer(kContinue, sizeof kContinue - 1), ignored);
      }
    }
    if (phase_ == Phase::kBody) {
      size_t wanted = head_.body_length() - head_.request().body.size();
      size_t taken = std::min(wanted, in_.size());
      head_.request().body.append(in_, 0, taken);
      in_.erase(0, taken);
      if (taken < wanted) {
        Read();
        return;
      }
      Answer();
    }
  }

  void Read() {
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
      if (ec) {
        self->Close();
        return;
      }
      thread_local std::vector<char> buffer(kReadSize);
      error_code read_ec;
      size_t n = self->socket_.read_some(asio::buffer(buffer), read_ec);
      if (read_ec == asio::error::would_block || read_ec == asio::error::try_again) {
        self->Read();
        return;
      }
      if (read_ec || n == 0) {
        self->Close();  // the client ended or broke the connection
        return;
      }
      self->in_.append(buffer.data(), n);
      self->Go();
    });
  }

  void Refuse(int status, const std::string& why) {
    phase_ = Phase::kWrite;
    keep_alive_ = false;
    linger_ = true;
    out_ = http::Answer(status, why);
    ArmDeadline(server_.limits().write_deadline);
    Write();
  }

  void Answer() {
    phase_ = Phase::kWrite;
    Request& request = head_.request();
    request.peer = peer_;
    response_ = Response();
    try {
      server_.handler()(request, response_);
    } catch (...) {
      response_ = Response();
      response_.Plain(500, "the page could not be made");
    }
    ++answered_;
    keep_alive_ = request.keep_alive && !response_.close &&
                  answered_ < server_.limits().requests_per_connection;
    head_only_ = request.method == "HEAD";
    chunked_ = static_cast<bool>(response_.pieces) && request.version == "HTTP/1.1";
    if (response_.pieces && !chunked_) keep_alive_ = false;  // the end of the body is the close
    if (!response_.shared_body && !response_.pieces) {
      response_.shared_body = std::make_shared<const std::string>(std::move(response_.body));
    }
    response_.body.clear();
    out_ = HeadText();
    // The body is written from where it is, never copied beside the head.
    if (!head_only_) body_ = std::move(response_.shared_body);
    response_.shared_body = nullptr;
    if (head_only_) response_.pieces = nullptr;
    ArmDeadline(server_.limits().write_deadline);
    Write();
  }

  std::string HeadText() const {
    std::string text =
        "HTTP/1.1 " + std::to_string(response_.status) + " " + ReasonOf(response_.status) + "\r\n";
    for (const auto& [name, value] : response_.headers) text += name + ": " + value + "\r\n";
    text += "Date: " + HttpDate() + "\r\n";
    text += "Content-Type: " + response_.type + "\r\n";
    if (!response_.pieces) {
      text += "Content-Length: " + std::to_string(response_.shared_body->size()) + "\r\n";
    } else if (chunked_) {
      text += "Transfer-Encoding: chunked\r\n";
    }
    text += keep_alive_ ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    return text + "\r\n";
  }

  void Write() {
    std::vector<asio::const_buffer> buffers{asio::buffer(out_)};
    if (body_ && !body_->empty()) buffers.push_back(asio::buffer(*body_));
    if (!tail_.empty()) buffers.push_back(asio::buffer(tail_));
    asio::async_write(socket_, buffers, [self = shared_from_this()](error_code ec, size_t) {
      if (ec) {
        self->Close();
        return;
      }
      self->Wrote();
    });
  }

  // The next piece of the body, or the next request.
  void Wrote() {
    out_.clear();
    body_ = nullptr;
    tail_.clear();
    if (response_.pieces) {
      std::string piece;
      bool more = false;
      try {
        more = response_.pieces(&piece);
      } catch (...) {
        Close();  // the body is not whole: the client sees it cut off
        return;
      }
      if (!more) response_.pieces = nullptr;
      // The piece is written from where it was made: its chunk's size line
      // before it, its line end (and the last chunk) after it.
      if (!piece.empty()) body_ = std::make_shared<const std::string>(std::move(piece));
      if (chunked_ && body_) {
        char size[20];
        std::snprintf(size, sizeof size, "%zx\r\n", body_->size());
        out_ = size;
        tail_ = "\r\n";
      }
      if (chunked_ && !more) tail_ += "0\r\n\r\n";
      if (out_.empty() && !body_ && tail_.empty()) {
        Wrote();
        return;
      }
      Write();
      return;
    }
    if (!keep_alive_) {
      error_code ignored;
      if (!linger_) {
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        Close();
        return;
      }
      // A refused client may still be sending: what it sends is read and
      // dropped for a moment, so that its system does not throw the
      // refusal away with a reset before the client has read it.
      socket_.shutdown(tcp::socket::shutdown_send, ignored);
      phase_ = Phase::kLinger;
      ArmDeadline(kLingerTime);
      Drain();
      return;
    }
    // The next request, which may have come already behind this one.
    phase_ = Phase::kHead;
    head_ = HeadReader(server_.limits().head);
    response_ = Response();
    ArmDeadline(server_.limits().request_deadline);
    Go();
  }

  void Drain() {
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code ec) {
      if (ec || self->phase_ != Phase::kLinger) {
        self->Close();
        return;
      }
      thread_local std::vector<char> buffer(kReadSize);
      error_code read_ec;
      size_t n = self->socket_.read_some(asio::buffer(buffer), read_ec);
      if ((read_ec && read_ec != asio::error::would_block) || (!read_ec && n == 0)) {
        self->Close();
        return;
      }
      self->Drain();
    });
  }

  void Close() {
    phase_ = Phase::kDone;
    ++generation_;
    error_code ignored;
    timer_.cancel(ignored);
    socket_.close(ignored);
  }

  Server::Impl& server_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  std::string peer_;
  unsigned generation_ = 0;
  Phase phase_ = Phase::kHead;
  HeadReader head_;
  std::string in_;                           // bytes come and not yet used
  std::string out_;                          // bytes being written
  std::shared_ptr<const std::string> body_;  // the body being written after out_
  std::string tail_;                         // and after it
  Response response_;
  bool keep_alive_ = true;
  bool head_only_ = false;
  bool chunked_ = false;
  bool linger_ = false;  // refused: the client's bytes are read and dropped before the close
  int answered_ = 0;
};

}  // namespace

bool Server::Impl::Bind(const std::string& host, int port, std::string* why) {
  error_code ec;
  asio::ip::address address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (!ec) {
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), ec);
    // Not SO_REUSEPORT: no other process may take the same port beside this one.
    if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(limits_.backlog, ec);
    if (!ec) port_ = acceptor_.local_endpoint(ec).port();
  }
  if (ec) {
    *why = "cannot listen on " + host + ":" + std::to_string(port) +
           " (the address is in use or not this machine's)";
    return false;
  }
  return true;
}

void Server::Impl::Accept() {
  acceptor_.async_accept(asio::make_strand(io_), [this](error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
      // Out of files for a moment: the connections wait in the backlog.
      accept_pause_.expires_after(std::chrono::milliseconds(100));
      accept_pause_.async_wait([this](error_code) { Accept(); });
      return;
    }
    error_code peer_ec;
    std::string peer = socket.remote_endpoint(peer_ec).address().to_string();
    if (peer_ec) {
      Accept();
      return;
    }
    if (!Admit(peer)) {
      // Refused at once, with a word: the answer fits the socket's buffer.
      std::string refusal = Answer(503, "too many connections from this address");
      socket.non_blocking(true, peer_ec);
      socket.write_some(asio::buffer(refusal), peer_ec);
      socket.close(peer_ec);
    } else {
      socket.non_blocking(true, peer_ec);
      std::make_shared<Connection>(*this, std::move(socket), peer)->Start();
    }
    Accept();
  });
}

bool Server::Impl::Admit(const std::string& address) {
  std::lock_guard<std::mutex> hold(counts_mutex_);
  int& count = per_address_[address];
  if (count >= limits_.per_address || open_ >= limits_.most_connections) {
    if (count == 0) per_address_.erase(address);
    return false;
  }
  ++count;
  ++open_;
  return true;
}

void Server::Impl::Leave(const std::string& address) {
  std::lock_guard<std::mutex> hold(counts_mutex_);
  auto found = per_address_.find(address);
  if (found != per_address_.end() && --found->second <= 0) per_address_.erase(found);
  --open_;
}

void Server::Impl::Serve() {
  Accept();
  std::vector<std::thread> others;
  for (int i = 1; i < limits_.threads; ++i) others.emplace_back([this] { io_.run(); });
  io_.run();
  for (std::thread& thread : others) thread.join();
}

void Server::Impl::Stop() {
  // Every thread leaves its loop at its next step; the connections end with
  // the loop, whatever their clients do.
  io_.stop();
}

Server::Server(ServerLimits limits, Handler handler)
    : impl_(new Impl(limits, std::move(handler))) {}
Server::~Server() = default;
bool Server::Bind(const std::string& host, int port, std::string* why) {
  return impl_->Bind(host, port, why);
}
int Server::port() const { return impl_->port(); }
void Server::Serve() { impl_->Serve(); }
void Server::Stop() { impl_->Stop(); }

}  // namespace http
}  // namespace web
}  // namespace zol
