/*
 * Keeps the signed-in sessions in memory, in a map from random id to entry under one mutex. Open
 * hands out the id, Use looks it up and restarts its idle time, End drops it. No timer clears the
 * map: an idle session goes when Use meets it or when Open needs its place.
 */
#include "web/signin/sessions.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace zol {
namespace web {

const char* RoleName(Role role) { return role == Role::kClose ? "close" : "view"; }

bool RoleFromName(const std::string& name, Role* role) {
  if (name == "view") {
    *role = Role::kView;
  } else if (name == "close") {
    *role = Role::kClose;
  } else {
    return false;
  }
  return true;
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("the system gives no random bytes");
  }
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : random) {
    // High half first: byte 0x1f gives "1f", so 32 bytes make 64 digits.
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string Sessions::Open(const std::string& name, Role role) {
  std::string id = RandomHex(32);
  Entry entry{{name, role, RandomHex(32)}, now_()};
  std::lock_guard<std::mutex> hold(mutex_);
  // A full map loses the entry with the smallest last_use before the new one goes in, so the size
  // never passes kMost.
  if (entries_.size() >= kMost) {
    auto oldest = entries_.begin();
    for (auto i = entries_.begin(); i != entries_.end(); ++i) {
      if (i->second.last_use < oldest->second.last_use) oldest = i;
    }
    entries_.erase(oldest);
  }
  entries_[id] = std::move(entry);
  return id;
}

std::optional<Session> Sessions::Use(const std::string& id) {
  std::lock_guard<std::mutex> hold(mutex_);
  auto found = entries_.find(id);
  if (found == entries_.end()) return std::nullopt;
  Clock::time_point now = now_();
  if (now - found->second.last_use >= kIdle) {
    entries_.erase(found);
    return std::nullopt;
  }
  found->second.last_use = now;
  return found->second.session;
}

void Sessions::End(const std::string& id) {
  std::lock_guard<std::mutex> hold(mutex_);
  entries_.erase(id);
}

size_t Sessions::size() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return entries_.size();
}

}  // namespace web
}  // namespace zol
