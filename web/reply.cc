/*
 * Reads typed values out of a request's query and throws a Refusal with status 400 for those that
 * break their limits. Number and Text both fetch through Get, so a missing name reaches them as an
 * empty text. Encoded goes the other way and writes the parameters back, while SameCode stands
 * apart and compares two codes.
 */
#include "web/reply.h"

#include <algorithm>

#include "base/cp437.h"
#include "web/html.h"

namespace zol {
namespace web {

std::string Query::Get(const std::string& name, const std::string& absent) const {
  auto found = params_.find(name);
  return found == params_.end() ? absent : found->second;
}

long Query::Number(const std::string& name, long absent, long low, long high) const {
  std::string text = Get(name);
  if (text.empty()) return absent;
  long value = 0;
  for (char c : text) {
    // Testing value before it grows keeps a long row of digits from overflowing: with high 50,
    // "5123" becomes 5, then 51, and is refused at the 2.
    if (c < '0' || c > '9' || value > high) {
      throw Refusal(400, name + " must be a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high));
    }
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) {
    throw Refusal(400, name + " must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high));
  }
  return value;
}

std::string Query::Text(const std::string& name, size_t width) const {
  std::string text = Get(name);
  // Measured after conversion to a single-byte code page, so an accented letter of two UTF-8 bytes
  // takes one place.
  if (Utf8ToCp437(text).size() > width) {
    throw Refusal(400, name + " holds at most " + std::to_string(width) + " characters");
  }
  return text;
}

std::string Query::Encoded(const std::vector<std::string>& without) const {
  std::string text;
  std::string previous;
  for (const auto& [name, value] : params_) {
    if (std::find(without.begin(), without.end(), name) != without.end()) continue;
    // A multimap keeps equal names side by side, so comparing with the previous one is enough.
    if (name == previous) continue;  // the first of repeated names counts
    previous = name;
    if (!text.empty()) text += '&';
    text += UrlEncode(name) + "=" + UrlEncode(value);
  }
  return text;
}

bool SameCode(const std::string& shown, const std::string& wanted) {
  auto end = [](const std::string& text) {
    size_t size = text.size();
    while (size > 0 && text[size - 1] == ' ') --size;
    return size;
  };
  size_t size = end(shown);
  if (size != end(wanted)) return false;
  for (size_t i = 0; i < size; ++i) {
    char a = shown[i], b = wanted[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace web
}  // namespace zol
