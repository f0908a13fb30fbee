#include "database/redaction.h"

namespace zol {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX as its byte; a broken escape is kept as written.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void AddSecret(const std::string& secret, std::vector<std::string>* secrets) {
  if (secret.empty()) return;
  secrets->push_back(secret);
  std::string decoded = PercentDecoded(secret);
  if (decoded != secret) secrets->push_back(decoded);
}

// postgresql://user:password@host...: the password is between the first ':'
// and the last '@' of the part before the host's path.
void UrlPassword(const std::string& connection, std::vector<std::string>* secrets) {
  size_t scheme = connection.find("://");
  if (scheme == std::string::npos) return;
  size_t start = scheme + 3;
  size_t end = connection.find_first_of("/?", start);
  std::string authority = connection.substr(start, end == std::string::npos ? end : end - start);
  size_t at = authority.rfind('@');
  if (at == std::string::npos) return;
  size_t colon = authority.find(':');
  if (colon == std::string::npos || colon > at) return;
  AddSecret(authority.substr(colon + 1, at - colon - 1), secrets);
}

// password=VALUE in a keyword list or a URL's query, quoted or not.
void KeywordPasswords(const std::string& connection, std::vector<std::string>* secrets) {
  const std::string key = "password";
  for (size_t at = connection.find(key); at != std::string::npos;
       at = connection.find(key, at + key.size())) {
    size_t i = at + key.size();
    while (i < connection.size() && connection[i] == ' ') ++i;
    if (i >= connection.size() || connection[i] != '=') continue;
    ++i;
    while (i < connection.size() && connection[i] == ' ') ++i;
    std::string value;
    if (i < connection.size() && connection[i] == '\'') {
      for (++i; i < connection.size() && connection[i] != '\''; ++i) {
        if (connection[i] == '\\' && i + 1 < connection.size()) ++i;
        value += connection[i];
      }
    } else {
      for (; i < connection.size() && connection[i] != ' ' && connection[i] != '&'; ++i) {
        value += connection[i];
      }
    }
    AddSecret(value, secrets);
  }
}

}  // namespace

std::vector<std::string> SecretsOf(const std::string& connection) {
  std::vector<std::string> secrets;
  UrlPassword(connection, &secrets);
  KeywordPasswords(connection, &secrets);
  return secrets;
}

std::string OneLineWithout(const std::string& message, const std::vector<std::string>& secrets) {
  std::string text = message;
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
      text.replace(at, secret.size(), "***");
    }
  }
  std::string line;
  for (char c : text) {
    bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace zol
