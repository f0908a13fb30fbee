#include "base/utf8.h"

namespace zol {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The range allowed for the second byte of a sequence led by `lead`; the
// narrower ranges after E0, ED, F0 and F4 exclude overlong forms, surrogates
// and code points past U+10FFFF.
struct SecondByteRange {
  unsigned char low;
  unsigned char high;
};

SecondByteRange SecondByteRangeOf(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

// Bytes in the whole sequence a lead byte starts; 0 for a byte that can never
// lead one (a continuation byte, C0, C1, F5-FF).
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = SequenceLength(lead);
    if (length == 1) {
      text.push_back(lead);
      ++i;
      continue;
    }
    ++i;
    if (length == 0) {
      text.push_back(kReplacementCharacter);
      continue;
    }
    char32_t code_point = lead & (0xFF >> (length + 1));
    const SecondByteRange second = SecondByteRangeOf(lead);
    int taken = 1;
    for (; taken < length && i < bytes.size(); ++taken, ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      const bool fits =
          taken == 1 ? byte >= second.low && byte <= second.high : IsContinuation(byte);
      if (!fits) break;
      code_point = (code_point << 6) | (byte & 0x3F);
    }
    text.push_back(taken == length ? code_point : kReplacementCharacter);
  }
  return text;
}

void AppendUtf8(char32_t code_point, std::string* out) {
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF)
    code_point = kReplacementCharacter;
  if (code_point < 0x80) {
    out->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace zol
