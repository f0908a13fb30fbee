#include "web/server.h"

#include <arpa/inet.h>

#include <cctype>

#include "web/central/central_routes.h"
#include "web/central/central_view.h"
#include "web/html.h"
#include "web/ical_feed.h"
#include "web/routes.h"
#include "web/signin/sign_in.h"
#include "web/static_assets.h"

namespace zol {
namespace web {
namespace {

// With no 'unsafe-inline' here, a browser runs no inline script and applies no inline style, so
// pages have to load both as files from this server.
const char* const kSecurityHeaders[][2] = {
    {"Content-Security-Policy",
     "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
    {"X-Frame-Options", "DENY"},
};

// The methods HTTP knows: another is no request of HTTP at all.
const char* const kKnownMethods[] = {"GET",     "HEAD",    "POST",  "PUT",  "DELETE",
                                     "CONNECT", "OPTIONS", "TRACE", "PATCH"};

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsIpAddress(const std::string& host) {
  unsigned char bytes[16];
  return inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
         inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

bool IsWildcard(const std::string& host) { return host == "0.0.0.0" || host == "::"; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool WellFormedTarget(const std::string& target) {
  for (size_t i = 0; i < target.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(target[i]);
    if (c < 0x21 || c == 0x7f) return false;
    // The length test comes first, so the two digits are not read past the end: in "/a%4" the % is
    // at 2 and 4 >= 4 refuses it, while "/a%41" passes. The zero-byte test below relies on this
    // too.
    if (c == '%' &&
        (i + 2 >= target.size() + 0 || !IsHex(target[i + 1]) || !IsHex(target[i + 2]))) {
      return false;
    }
    if (c == '%' && target[i + 1] == '0' && target[i + 2] == '0') return false;  // a zero byte
  }
  return true;
}

std::string HostOf(const std::string& host_header) {
  std::string host = host_header;
  if (host.empty() || host.size() > 255) return "";
  if (host[0] == '[') {
    size_t close = host.find(']');
    if (close == std::string::npos) return "";
    std::string rest = host.substr(close + 1);
    if (!rest.empty() && (rest[0] != ':' || rest.size() == 1 ||
                          rest.find_first_not_of("0123456789", 1) != std::string::npos)) {
      return "";
    }
    return host.substr(1, close - 1);
  }
  size_t colon = host.find(':');
  if (colon != std::string::npos) {
    std::string port = host.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return "";
    host = host.substr(0, colon);
  }
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return "";
  }
  return Lower(host);
}

WebServer::WebServer(ServerSettings settings)
    : settings_(std::move(settings)),
      access_(settings_.token, settings_.accounts ? &settings_.people : nullptr),
      cache_(settings_.folder, settings_.today),
      desk_(settings_.folder, settings_.today),
      chart_js_(ReadChartJs()),
      http_(settings_.limits,
            [this](http::Request& req, http::Response& res) { Answer(req, res); }) {
  // The hosts a request may name: loopback ones always; the plant's
  // address; the listening address. Any other name may be a name of an
  // attacker's that leads here (DNS rebinding): a page of theirs could
  // then read this view.
  if (!settings_.public_url.empty()) {
    std::string rest = settings_.public_url.substr(settings_.public_url.find("//") + 2);
    hosts_.push_back(HostOf(rest.substr(0, rest.find('/'))));
  }
  if (IsWildcard(settings_.host)) {
    any_address_host_ = true;  // an address names no attacker's page
  } else {
    hosts_.push_back(Lower(settings_.host));
  }
  routes_.reset(new Routes{cache_, access_, chart_js_, settings_.late_after_days,
                           !settings_.public_url.empty(), &desk_});
  if (!settings_.users_file.empty()) access_.WatchUsersFile(settings_.users_file);
  AddSignInRoutes(router_, access_, {settings_.public_url.compare(0, 8, "https://") == 0});
  if (settings_.database.empty()) {
    AddRoutes(router_, *routes_, [this] { return LinkBase(); });
  } else {
    central_ = std::make_unique<CentralView>(settings_.database, settings_.today);
    AddCentralRoutes(router_, *routes_, *central_, [this] { return LinkBase(); });
  }
}

// Defined here because the unique_ptr members can delete httplib::Server and Routes only where
// both types are complete.
WebServer::~WebServer() = default;

void WebServer::Serve() {
  if (!settings_.database.empty()) {  // the centre is read only: no returns to enter
    http_.Serve();
    return;
  }
  desk_.Start();
  http_.Serve();
  desk_.Stop();
}

bool WebServer::Bind(std::string* why) { return http_.Bind(settings_.host, settings_.port, why); }

std::string WebServer::Address() const {
  bool v6 = settings_.host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + settings_.host + "]" : settings_.host) + ":" +
         std::to_string(port());
}

std::string WebServer::LinkBase() const {
  return settings_.public_url.empty() ? Address() : settings_.public_url;
}

bool WebServer::HostServed(const std::string& host_header) const {
  std::string host = HostOf(host_header);
  if (host.empty()) return false;
  if (IsLoopback(host)) return true;
  if (any_address_host_ && IsIpAddress(host)) return true;
  for (const std::string& served : hosts_) {
    if (host == served) return true;
  }
  return false;
}

void WebServer::Answer(http::Request& req, http::Response& res) {
  for (const auto& header : kSecurityHeaders) res.SetHeader(header[0], header[1]);
  // HTTP/1.0 may name no host; HTTP/1.1 must (the transport sees to it).
  if ((req.HeaderCount("host") > 0 || req.version == "HTTP/1.1") &&
      !HostServed(req.Header("host"))) {
    res.Plain(421, "this view does not answer for that host: use its own address");
    return;
  }
  // The calendar feed's own key, for calendar programs that send no token.
  auto query = http::ParseForm(req.query);
  auto key = query.find("key");
  FeedAccess feed = FeedAccessOf(req.path, key != query.end(),
                                 key == query.end() ? "" : key->second, settings_.feed_key);
  if (feed == FeedAccess::kRefused) {
    res.Plain(401, "that is not the calendar feed's key");
    return;
  }
  // Without the token a request learns nothing, not even which of its
  // parts would be refused.
  if (req.path != "/login" && req.path != kSignInStylePath && feed != FeedAccess::kByKey &&
      !access_.Identify(req).allowed) {
    // A browser (a phone that scanned a label) is sent to sign in and
    // brought back to the page it asked for; any other client is told.
    if ((req.method == "GET" || req.method == "HEAD") &&
        req.Header("accept").find("text/html") != std::string::npos) {
      res.Redirect(SignInAddressFor(req.target), 303);
      return;
    }
    res.Plain(401, access_.has_token() ? "this view needs its token: log in at /login"
                                       : "this view needs a sign-in: sign in at /login");
    res.SetHeader("WWW-Authenticate", "Bearer");
    return;
  }
  bool known = false;
  for (const char* method : kKnownMethods) known = known || req.method == method;
  if (!known) {
    res.Plain(400, "that is no method of HTTP");
    res.close = true;
    return;
  }
  bool post = req.method == "POST" && router_.TakesPost(req.path);
  if (req.method != "GET" && req.method != "HEAD" && !post) {
    res.SetHeader("Allow", router_.TakesPost(req.path) ? "GET, HEAD, POST" : "GET, HEAD");
    res.Plain(405, "only GET and HEAD are served here");
    return;
  }
  if (post) {
    // A form of another site is not taken: its browser names the origin.
    std::string origin = req.Header("origin");
    if (!origin.empty() && origin != "null" &&
        !HostServed(
            origin.substr(origin.find("//") == std::string::npos ? 0 : origin.find("//") + 2))) {
      res.Plain(403, "a form of another site is not taken here");
      return;
    }
  } else if (!req.body.empty()) {
    res.Plain(400, "a request here carries no body");
    res.close = true;
    return;
  }
  // One range at most: many ranges of a large page would make the
  // server write it many times over for one short request.
  if (req.Header("range").find(',') != std::string::npos) {
    res.Plain(416, "one range at most");
    return;
  }
  if (!WellFormedTarget(req.target)) {
    res.Plain(400, "the address is malformed (a % must start two hex digits)");
    return;
  }
  router_.Dispatch(req, res);
}

}  // namespace web
}  // namespace zol
