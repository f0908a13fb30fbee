#include "web/server.h"

#include <httplib.h>

#include <cctype>

#include "web/ical_feed.h"
#include "web/routes.h"
#include "web/static_assets.h"

namespace zol {
namespace web {
namespace {

// A slow client holds a thread for at most these; a pool of threads serves
// the others meanwhile.
constexpr int kThreads = 64;
constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 10;
constexpr time_t kKeepAliveSeconds = 2;
constexpr size_t kKeepAliveRequests = 50;
constexpr size_t kLargestBody = 1024;  // a GET carries none
constexpr size_t kMostHeaders = 64;

const char* const kSecurityHeaders[][2] = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
    {"X-Frame-Options", "DENY"},
};

void Plain(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(message + "\n", "text/plain; charset=utf-8");
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool WellFormedTarget(const std::string& target) {
  for (size_t i = 0; i < target.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(target[i]);
    if (c < 0x21 || c == 0x7f) return false;
    if (c == '%' &&
        (i + 2 >= target.size() + 0 || !IsHex(target[i + 1]) || !IsHex(target[i + 2]))) {
      return false;
    }
    if (c == '%' && target[i + 1] == '0' && target[i + 2] == '0') return false;  // a zero byte
  }
  return true;
}

WebServer::WebServer(ServerSettings settings)
    : settings_(std::move(settings)),
      access_(settings_.token.empty() ? Access() : Access(settings_.token)),
      cache_(settings_.folder, settings_.today),
      desk_(settings_.folder, settings_.today),
      chart_js_(ReadChartJs()),
      http_(new httplib::Server) {
  http_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  http_->set_read_timeout(kReadTimeoutSeconds, 0);
  http_->set_write_timeout(kWriteTimeoutSeconds, 0);
  http_->set_keep_alive_timeout(kKeepAliveSeconds);
  http_->set_keep_alive_max_count(kKeepAliveRequests);
  http_->set_payload_max_length(kLargestBody);
  // Not SO_REUSEPORT, which the library sets by default: no other process
  // may take the same port beside this one.
  http_->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  Route();
}

WebServer::~WebServer() = default;

bool WebServer::Bind(std::string* why) {
  if (settings_.port == 0) {
    port_ = http_->bind_to_any_port(settings_.host);
    if (port_ > 0) return true;
  } else if (http_->bind_to_port(settings_.host, settings_.port)) {
    port_ = settings_.port;
    return true;
  }
  *why = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) +
         " (the address is in use or not this machine's)";
  return false;
}

std::string WebServer::Address() const {
  bool v6 = settings_.host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + settings_.host + "]" : settings_.host) + ":" +
         std::to_string(port_);
}

void WebServer::Serve() {
  desk_.Start();
  http_->listen_after_bind();
  desk_.Stop();
}

void WebServer::Stop() { http_->stop(); }

void WebServer::Route() {
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    for (const auto& header : kSecurityHeaders) res.set_header(header[0], header[1]);
    // The calendar feed's own key, for calendar programs that send no token.
    FeedAccess feed = FeedAccessOf(req.path, req.has_param("key"), req.get_param_value("key"),
                                   settings_.feed_key);
    if (feed == FeedAccess::kRefused) {
      Plain(res, 401, "that is not the calendar feed's key");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Without the token a request learns nothing, not even which of its
    // parts would be refused.
    if (req.path != "/login" && feed != FeedAccess::kByKey &&
        !access_.Allows(req.get_header_value("Authorization"), req.get_header_value("Cookie"))) {
      Plain(res, 401, "this view needs its token: log in at /login");
      res.set_header("WWW-Authenticate", "Bearer");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      res.set_header("Allow", "GET, HEAD");
      Plain(res, 405, "only GET and HEAD are served here");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.headers.size() > kMostHeaders) {
      Plain(res, 431, "the request has too many header lines");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.has_header("Transfer-Encoding") ||
        (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0")) {
      res.set_header("Connection", "close");
      Plain(res, 400, "a request here carries no body");
      return httplib::Server::HandlerResponse::Handled;
    }
    // One range at most: many ranges of a large page would make the
    // server write it many times over for one short request.
    if (req.get_header_value("Range").find(',') != std::string::npos) {
      Plain(res, 416, "one range at most");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!WellFormedTarget(req.target)) {
      Plain(res, 400, "the address is malformed (a % must start two hex digits)");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty() && !res.is_chunked_content_provider_) {
      Plain(res, res.status, res.status == 404 ? "there is no such page" : "the request failed");
    }
  });
  http_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Plain(res, 500, "the page could not be made");
      });
  routes_.reset(new Routes{cache_, access_, chart_js_, settings_.late_after_days});
  AddRoutes(*http_, *routes_, [this] { return Address(); });
}

}  // namespace web
}  // namespace zol
