// UTF-8, for printouts made with the printer set to UTF-8 and for handing
// text to cairo.
#ifndef ZOL_BASE_UTF8_H_
#define ZOL_BASE_UTF8_H_

#include <string>
#include <string_view>

namespace zol {

// The code point standing for a byte sequence that is not UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes `bytes`. Each ill-formed part (a stray continuation byte, an
// overlong or surrogate form, a sequence cut short) becomes one U+FFFD per
// maximal ill-formed subpart, so one damaged character never swallows the
// line end that follows it.
std::u32string DecodeUtf8(std::string_view bytes);

// Appends the UTF-8 form of `code_point` to `out`; code points that cannot be
// encoded (surrogates, beyond U+10FFFF) append U+FFFD.
void AppendUtf8(char32_t code_point, std::string* out);

}  // namespace zol

#endif  // ZOL_BASE_UTF8_H_
