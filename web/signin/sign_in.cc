/*
 * Serves the sign-in and sign-out pages and checks the forms that write. A sign-in runs from the
 * form through PostLogin, which takes either the token or a name with its secret, to SignInAs,
 * which opens a session, sets its cookie and redirects. The address to come back to travels along
 * as a hidden field and is tested by ComesBackTo both when the form is drawn and when it is used.
 * The handlers share the sessions and the lockout reached through Access, and one process-wide
 * count of running secret checks.
 */
#include "web/signin/sign_in.h"

#include <atomic>

#include "web/html.h"

namespace zol {
namespace web {
namespace {

// A check of a secret takes a good part of a second of one processor, by
// design: at most this many run at once, so that a flood of sign-ins
// leaves the other threads to the pages.
constexpr int kChecksAtOnce = 2;
std::atomic<int> checks_running{0};

// The page to come back to after the sign-in, carried by the forms.
std::string NextInput(const std::string& next) {
  if (!ComesBackTo(next)) return "";
  return "<input type=\"hidden\" name=\"next\" value=\"" + Escape(next) + "\">";
}

// Draws a form for each way of signing in that is set up: both, one or none. The name is filled in
// again after a failed try, the secret is not.
std::string Form(const Access& access, const std::string& name, const std::string& next = "") {
  std::string form;
  if (access.has_accounts()) {
    form +=
        "<form method=\"post\" action=\"/login\" id=\"sign-in\">" + NextInput(next) +
        "<p><label>Name <input "
        "name=\"name\" autocomplete=\"username\" autocapitalize=\"none\" maxlength=\"20\" "
        "value=\"" +
        Escape(name) +
        "\" required></label></p><p><label>Secret <input type=\"password\" name=\"secret\" "
        "autocomplete=\"current-password\" maxlength=\"128\" required></label></p><p><button>Sign "
        "in</button></p></form>\n";
  }
  if (access.has_token()) {
    form += "<form method=\"post\" action=\"/login\" id=\"token-login\">" + NextInput(next) +
            "<p><label>Token <input "
            "type=\"password\" name=\"token\" autocomplete=\"off\"></label> <button>Log "
            "in</button></p></form>\n";
  }
  return form;
}

void Page(http::Response& res, int status, const std::string& title, const std::string& body) {
  res.status = status;
  res.type = "text/html; charset=utf-8";
  // The sign-in page links nothing: before it every other address answers
  // 401, which the browser would report as a failed load.
  res.body = RenderPage({title, body, false, true, false});
}

std::string Minutes(Lockout::Clock::duration left) {
  // Adding 59 rounds up to whole minutes: 61 seconds give 120 / 60 = 2, and 60 give 119 / 60 = 1.
  long minutes =
      static_cast<long>((std::chrono::duration_cast<std::chrono::seconds>(left).count() + 59) / 60);
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

void SignInAs(http::Response& res, Access& access, const std::string& name, Role role,
              const SignInSettings& settings, const std::string& next) {
  std::string id = access.sessions().Open(name, role);
  res.SetHeader("Set-Cookie", std::string(kCookieName) + "=" + id +
                                  "; Path=/; HttpOnly; SameSite=Strict" +
                                  (settings.secure_cookie ? "; Secure" : ""));
  // 303 makes the browser fetch the next page with GET, so reloading it does not post the secret
  // again.
  res.Redirect(ComesBackTo(next) ? next : "/", 303);
}

void PostLogin(http::Request& req, http::Response& res, Access& access,
               const SignInSettings& settings) {
  auto form = http::ParseForm(req.body);
  auto field = [&form](const char* name) {
    auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
  };
  std::string next = field("next");
  // The token field tells the two forms apart. Without a token set up, such a post falls through
  // to the name check, where a missing name counts as empty and is refused.
  if (form.count("token") > 0 && access.has_token()) {
    if (!access.Matches(field("token"))) {
      Page(res, 401, "Log in",
           "<p class=\"warning\">That is not the token.</p>" + Form(access, "", next));
      return;
    }
    SignInAs(res, access, kTokenSessionName, Role::kView, settings, next);
    return;
  }
  std::string name = field("name");
  // No ill-formed name reaches the lockout from here. The answer is the same as for a wrong
  // secret.
  if (!access.has_accounts() || !ValidAccountName(name)) {
    Page(res, 401, "Sign in",
         "<p class=\"warning\">That name and secret do not match.</p>" + Form(access, name, next));
    return;
  }
  Lockout::Clock::duration left{};
  // Asked before the secret is checked: a waiting name is refused even with the right secret, and
  // costs no hashing.
  if (access.lockout().Waiting(name, &left)) {
    Page(res, 429, "Sign in",
         "<p class=\"warning\" id=\"waiting\">Five wrong secrets for " + Escape(name) +
             " within 15 minutes: this name must wait 15 minutes before it signs in again (" +
             Minutes(left) + " left).</p>" + Form(access, name, next));
    return;
  }
  // fetch_add returns the count before this request: with two checks running it gives 2, so this
  // third one takes back its own step and is refused.
  if (checks_running.fetch_add(1) >= kChecksAtOnce) {
    --checks_running;
    res.SetHeader("Retry-After", "1");
    res.Plain(503, "many sign-ins at once: try again in a moment");
    return;
  }
  Role role = Role::kView;
  bool right = access.Verify(name, field("secret"), &role);
  --checks_running;
  if (!right) {
    // True only for the try that starts the wait; later ones are answered 429 above.
    bool waits = access.lockout().Failed(name);
    Page(res, 401, "Sign in",
         std::string("<p class=\"warning\">That name and secret do not match.") +
             (waits ? " Five wrong secrets for " + Escape(name) +
                          " within 15 minutes: this name must wait 15 minutes before it signs "
                          "in again."
                    : "") +
             "</p>" + Form(access, name, next));
    return;
  }
  access.lockout().Succeeded(name);
  SignInAs(res, access, name, role, settings, next);
}

}  // namespace

bool ComesBackTo(const std::string& next) {
  if (next.size() < 1 || next.size() > 2048 || next[0] != '/') return false;
  if (next.size() > 1 && (next[1] == '/' || next[1] == '\\')) return false;  // another site
  for (char c : next) {
    // Without the cast, a signed char above 0x7f would be negative and be refused as if it were a
    // control character.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  // A prefix test, so "/login?next=/" is refused too: coming back there would show the sign-in
  // again, or the sign-out.
  return next.compare(0, 6, "/login") != 0 && next.compare(0, 7, "/logout") != 0;
}

std::string SignInAddressFor(const std::string& target) {
  return ComesBackTo(target) ? "/login?next=" + UrlEncode(target) : "/login";
}

std::string FormTokenInput(const Visitor& visitor) {
  return std::string("<input type=\"hidden\" name=\"") + kFormTokenField + "\" value=\"" +
         Escape(visitor.who.form_token) + "\">";
}

bool CheckPost(const http::Request& request, const Visitor& visitor, Role needed,
               http::Response* response) {
  if (!visitor.signed_in) {
    response->Plain(403, "sign in first at /login: a form that writes needs a session");
    return false;
  }
  auto form = http::ParseForm(request.body);
  auto token = form.find(kFormTokenField);
  // The empty test keeps an empty field from matching a visitor whose own token is empty.
  if (token == form.end() || visitor.who.form_token.empty() ||
      !SameSecret(token->second, visitor.who.form_token)) {
    response->Plain(403, "the form's token is missing or not this session's: load the page again");
    return false;
  }
  if (needed == Role::kClose && visitor.who.role != Role::kClose) {
    response->Plain(403, visitor.who.name + " may view the pages but not record work (role " +
                             RoleName(visitor.who.role) + ")");
    return false;
  }
  return true;
}

// The handlers hold access by reference, so it must outlive the router; settings are copied.
void AddSignInRoutes(http::Router& router, Access& access, SignInSettings settings) {
  router.Get("/login", [&access](http::Request& req, http::Response& res) {
    if (!access.required()) {
      res.Redirect("/", 303);
      return;
    }
    auto query = http::ParseForm(req.query);
    auto next = query.find("next");
    Page(res, 200, access.has_accounts() ? "Sign in" : "Log in",
         Form(access, "", next == query.end() ? "" : next->second));
  });
  router.Post("/login", [&access, settings](http::Request& req, http::Response& res) {
    if (!access.required()) {
      res.Redirect("/", 303);
      return;
    }
    PostLogin(req, res, access, settings);
  });
  // Only shows the button: the session ends by the POST, which needs the form token, so merely
  // following a link signs nobody out.
  router.Get("/logout", [&access](http::Request& req, http::Response& res) {
    Visitor visitor = access.Identify(req);
    if (!visitor.signed_in) {
      res.Redirect(access.required() ? "/login" : "/", 303);
      return;
    }
    Page(res, 200, "Sign out",
         "<p id=\"signed-in\">Signed in as " + Escape(visitor.who.name) + " (role " +
             RoleName(visitor.who.role) + ").</p><form method=\"post\" action=\"/logout\">" +
             FormTokenInput(visitor) + "<button>Sign out</button></form>\n");
  });
  router.Post("/logout", [&access](http::Request& req, http::Response& res) {
    Visitor visitor = access.Identify(req);
    if (!CheckPost(req, visitor, Role::kView, &res)) return;
    // The session ends here on the server, so the old id is of no use even if the browser keeps
    // its cookie.
    access.sessions().End(visitor.session);
    res.SetHeader("Set-Cookie",
                  std::string(kCookieName) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0");
    res.Redirect("/login", 303);
  });
}

}  // namespace web
}  // namespace zol
