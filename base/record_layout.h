// A record layout written once, as a table of fields (name, kind, width and
// the member that holds the field), in the order the bytes lie on disk. The
// offsets are the sums of the widths before each field, so a table can
// neither leave a gap nor overlap two fields; the total is checked against
// the record's length where the table is written (static_assert). The same
// table drives the encode and the decode of the record.
#ifndef ZOL_BASE_RECORD_LAYOUT_H_
#define ZOL_BASE_RECORD_LAYOUT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/field_codec.h"

namespace zol {

using CommentLines = std::array<std::string, 4>;  // four lines of 40
inline constexpr size_t kCommentLineWidth = 40;

enum class FieldKind {
  kText,    // blank-padded or cut to its width
  kBytes,   // never read or written one by one: kept as read, zero-padded
  kInt16,   // little-endian two's complement
  kSingle,  // IEEE binary32, little-endian
  kLines,   // four text lines of 40
};

// One field of Record, held in the member of type Member.
template <typename Record, typename Member>
struct Field {
  const char* name;
  FieldKind kind;
  size_t width;
  Member Record::*member;
};

// The fields of a table, by kind.
namespace fields {

template <typename Record>
constexpr Field<Record, std::string> Text(const char* name, size_t width,
                                          std::string Record::*member) {
  return {name, FieldKind::kText, width, member};
}

template <typename Record>
constexpr Field<Record, std::string> Bytes(const char* name, size_t width,
                                           std::string Record::*member) {
  return {name, FieldKind::kBytes, width, member};
}

template <typename Record>
constexpr Field<Record, int16_t> Int16(const char* name, int16_t Record::*member) {
  return {name, FieldKind::kInt16, 2, member};
}

template <typename Record>
constexpr Field<Record, float> Single(const char* name, float Record::*member) {
  return {name, FieldKind::kSingle, 4, member};
}

template <typename Record>
constexpr Field<Record, CommentLines> Lines(const char* name, CommentLines Record::*member) {
  return {name, FieldKind::kLines, 4 * kCommentLineWidth, member};
}

}  // namespace fields

// A field's place in its record, as the table works it out.
struct FieldPlace {
  const char* name;
  FieldKind kind;
  size_t offset;
  size_t width;
};

template <typename... Fields>
class Layout {
 public:
  static constexpr size_t kFieldCount = sizeof...(Fields);

  constexpr explicit Layout(Fields... fields) : fields_(fields...) {}

  constexpr size_t length() const { return OffsetOf<kFieldCount>(); }

  // The offset of field I: the widths of the fields before it.
  template <size_t I>
  constexpr size_t OffsetOf() const {
    return OffsetOf(std::make_index_sequence<I>());
  }

  template <size_t I>
  constexpr const auto& field() const {
    return std::get<I>(fields_);
  }

  // The place of the field of that name, worked out when the program is
  // compiled where it is used as a constant; {nullptr, kBytes, length(), 0}
  // when the layout has no such field.
  constexpr FieldPlace PlaceNamed(std::string_view name) const {
    return PlaceNamed(name, std::make_index_sequence<kFieldCount>());
  }

  // Calls visit(FieldPlace) for every field, in the order of the bytes.
  template <typename Visit>
  void ForEachPlace(Visit&& visit) const {
    ForEachPlace(visit, std::make_index_sequence<kFieldCount>());
  }

 private:
  template <size_t... I>
  constexpr size_t OffsetOf(std::index_sequence<I...>) const {
    return (size_t{0} + ... + std::get<I>(fields_).width);
  }
  template <size_t... I>
  constexpr FieldPlace PlaceNamed(std::string_view name, std::index_sequence<I...>) const {
    FieldPlace place{nullptr, FieldKind::kBytes, length(), 0};
    ((place.name == nullptr && std::string_view(field<I>().name) == name
          ? place = FieldPlace{field<I>().name, field<I>().kind, OffsetOf<I>(), field<I>().width}
          : place),
     ...);
    return place;
  }
  template <typename Visit, size_t... I>
  void ForEachPlace(Visit& visit, std::index_sequence<I...>) const {
    (visit(FieldPlace{field<I>().name, field<I>().kind, OffsetOf<I>(), field<I>().width}), ...);
  }

  std::tuple<Fields...> fields_;
};

template <typename... Fields>
constexpr Layout<Fields...> MakeLayout(Fields... fields) {
  return Layout<Fields...>(fields...);
}

// The encode and decode that a layout drives. Every offset is a constant
// of the program, worked out from the table when it is compiled.
namespace layout_codec {

template <size_t kOffset, typename Record>
void Put(FieldWriter& writer, const Record& record, const Field<Record, std::string>& field) {
  if (field.kind == FieldKind::kText) {
    writer.Text(kOffset, field.width, record.*field.member);
  } else {
    writer.Bytes(kOffset, field.width, record.*field.member);
  }
}
template <size_t kOffset, typename Record>
void Put(FieldWriter& writer, const Record& record, const Field<Record, int16_t>& field) {
  writer.Int16(kOffset, record.*field.member);
}
template <size_t kOffset, typename Record>
void Put(FieldWriter& writer, const Record& record, const Field<Record, float>& field) {
  writer.Single(kOffset, record.*field.member);
}
template <size_t kOffset, typename Record>
void Put(FieldWriter& writer, const Record& record, const Field<Record, CommentLines>& field) {
  const CommentLines& lines = record.*field.member;
  for (size_t i = 0; i < lines.size(); ++i) {
    writer.Text(kOffset + i * kCommentLineWidth, kCommentLineWidth, lines[i]);
  }
}

template <size_t kOffset, typename Record>
void Get(const FieldReader& reader, Record* record, const Field<Record, std::string>& field) {
  reader.Text(kOffset, field.width, &(record->*field.member));
}
template <size_t kOffset, typename Record>
void Get(const FieldReader& reader, Record* record, const Field<Record, int16_t>& field) {
  record->*field.member = reader.Int16(kOffset);
}
template <size_t kOffset, typename Record>
void Get(const FieldReader& reader, Record* record, const Field<Record, float>& field) {
  record->*field.member = reader.Single(kOffset);
}
template <size_t kOffset, typename Record>
void Get(const FieldReader& reader, Record* record, const Field<Record, CommentLines>& field) {
  CommentLines& lines = record->*field.member;
  for (size_t i = 0; i < lines.size(); ++i) {
    reader.Text(kOffset + i * kCommentLineWidth, kCommentLineWidth, &lines[i]);
  }
}

template <const auto& kLayout, typename Record, size_t... I>
void PutAll(FieldWriter& writer, const Record& record, std::index_sequence<I...>) {
  (Put<kLayout.template OffsetOf<I>()>(writer, record, kLayout.template field<I>()), ...);
}

template <const auto& kLayout, typename Record, size_t... I>
void GetAll(const FieldReader& reader, Record* record, std::index_sequence<I...>) {
  (Get<kLayout.template OffsetOf<I>()>(reader, record, kLayout.template field<I>()), ...);
}

}  // namespace layout_codec

// The record's bytes: every field at its offset.
template <const auto& kLayout, typename Record>
std::string EncodeWith(const Record& record) {
  FieldWriter writer(kLayout.length());
  layout_codec::PutAll<kLayout>(writer, record, std::make_index_sequence<kLayout.kFieldCount>());
  return writer.Release();
}

// Every field read from the bytes into the record, reusing the room of its
// texts; a short record reads as if padded with zero bytes.
template <const auto& kLayout, typename Record>
void DecodeWith(const std::string& bytes, Record* record) {
  FieldReader reader(bytes);
  layout_codec::GetAll<kLayout>(reader, record, std::make_index_sequence<kLayout.kFieldCount>());
}

}  // namespace zol

#endif  // ZOL_BASE_RECORD_LAYOUT_H_
