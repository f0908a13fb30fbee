// Signing in and out, and the one check of every form that writes.
//
//   GET  /login   the form: name and secret (with --users), the token (with --token-file)
//   POST /login   a new session: its cookie (HttpOnly, SameSite=Strict, Path=/)
//   GET  /logout  who is signed in, and the button to sign out
//   POST /logout  the session ends
#ifndef ZOL_WEB_SIGNIN_SIGN_IN_H_
#define ZOL_WEB_SIGNIN_SIGN_IN_H_

#include <string>

#include "web/access.h"
#include "web/http/router.h"

namespace zol {
namespace web {

inline constexpr const char* kFormTokenField = "form_token";

struct SignInSettings {
  bool secure_cookie = false;  // the plant's address is https: the cookie goes there alone
};

// Where a browser that asked for `target` (a path with its query, as sent)
// without a session is sent to sign in: /login, with the target to come back
// to when it is an address of this view.
std::string SignInAddressFor(const std::string& target);
// Whether `next` is an address of this view to come back to after the
// sign-in: a path of its own ("/parts/P0001"), never another site's.
bool ComesBackTo(const std::string& next);

void AddSignInRoutes(http::Router& router, Access& access, SignInSettings settings);

// The check of a POST that writes: the visitor has a session, the body's
// form token is that session's and the session's role is at least
// `needed`. Otherwise *response is the refusal (403) and false is
// returned: the caller then writes nothing.
bool CheckPost(const http::Request& request, const Visitor& visitor, Role needed,
               http::Response* response);

// The hidden field a form that writes carries.
std::string FormTokenInput(const Visitor& visitor);

}  // namespace web
}  // namespace zol

#endif  // ZOL_WEB_SIGNIN_SIGN_IN_H_
