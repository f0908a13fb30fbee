/*
 * Appends JSON to a string the caller owns. A JsonObject writes its opening brace when constructed
 * and its closing brace when destroyed, so it must go out of scope before the text is used or
 * continued. Its members go through Name, which sets the commas.
 */
#include "web/json_text.h"

#include <charconv>
#include <cmath>

namespace zol {
namespace web {

void AppendJsonString(std::string* out, const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  *out += '"';
  for (char c : text) {
    // Where char is signed, a UTF-8 byte above 0x7F would be negative and pass for a control
    // character below 0x20.
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      *out += '\\';
      *out += c;
    } else if (byte < 0x20 || byte == '<' || byte == '>' || byte == '&') {
      *out += "\\u00";
      *out += kHex[byte >> 4];
      *out += kHex[byte & 15];
    } else {
      *out += c;
    }
  }
  *out += '"';
}

void AppendSingle(std::string* out, float value) {
  if (!std::isfinite(value)) {
    *out += "null";
    return;
  }
  char text[48];
  std::to_chars_result result;
  // Given the float itself, to_chars would write 10000000 as 1e+07, the shorter form; the integer
  // keeps plain digits.
  if (value == std::floor(value) && std::fabs(value) < 1e15f) {
    result = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
  } else {
    result = std::to_chars(text, text + sizeof text, value);  // the shortest that reads back
  }
  out->append(text, result.ptr);
}

std::string SingleText(float value) {
  std::string text;
  AppendSingle(&text, value);
  return text;
}

// The name is written unescaped, so it must hold no quote or backslash.
void JsonObject::Name(const char* name) {
  if (!first_) *out_ += ',';
  first_ = false;
  *out_ += '"';
  *out_ += name;
  *out_ += "\":";
}

void JsonObject::Text(const char* name, const std::string& text) {
  Name(name);
  AppendJsonString(out_, text);
}

void JsonObject::Whole(const char* name, long value) {
  Name(name);
  char text[24];
  out_->append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void JsonObject::Single(const char* name, float value) {
  Name(name);
  AppendSingle(out_, value);
}

void JsonObject::Null(const char* name) {
  Name(name);
  *out_ += "null";
}

void JsonObject::Raw(const char* name, const std::string& json) {
  Name(name);
  *out_ += json;
}

}  // namespace web
}  // namespace zol
