/*
 * Finds, assigns and releases record numbers by identifier, over a copy of the index file held in
 * memory. Reload fills bytes_, and Column builds the look-up structure of a column from those
 * bytes when it is first asked for. Look-ups upper-case the identifier, fit it to the field width
 * and turn it into a key for that structure. Changes go through Store, which writes the file first
 * and then brings the built columns and bytes_ into step; these three must agree, because Store
 * takes the key to remove from bytes_.
 */
#include "storage/index.h"

#include "base/field_codec.h"

namespace zol {
namespace {

// Record numbers are 16-bit; a foreign index longer than that is read no further.
constexpr int kMaxLoadedSlots = 32767;
// Where each column's field lies in a slot, in the order of IndexColumn.
constexpr size_t kColumnOffset[] = {kIndexLayout.PlaceNamed("part_id").offset,
                                    kIndexLayout.PlaceNamed("equipment_id").offset,
                                    kIndexLayout.PlaceNamed("inventory_id").offset};
constexpr size_t kFieldWidth = kIdentifierWidth;

size_t OffsetOf(IndexColumn column) { return kColumnOffset[static_cast<size_t>(column)]; }

}  // namespace

// Only the first character counts: "-12" is absent, "0" is present. The cast keeps bytes from 0x80
// up above the digits where char is signed. IdentifierKey applies the same test, so a text that
// passes here never gets the key 0 of a free field.
bool ComparesBelowZero(const std::string& text) {
  return text.empty() || static_cast<unsigned char>(text[0]) < '0';
}

void UpperCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

IdentifierIndex::IdentifierIndex(RecordFile& file) : file_(file) { Reload(); }

void IdentifierIndex::Reload() {
  bytes_ = file_.ReadAll();
  // Rounds up, so a partial slot counts: with slots of 15 bytes, 31 bytes give (31 + 14) / 15 = 3
  // slots, and the resize below pads them to 45.
  size_t count = (bytes_.size() + IndexRecord::kLength - 1) / IndexRecord::kLength;
  if (count > static_cast<size_t>(kMaxLoadedSlots)) count = kMaxLoadedSlots;
  // A last slot cut short reads as if padded with zero bytes.
  bytes_.resize(count * IndexRecord::kLength, '\0');
  slot_count_ = static_cast<int>(count);
  // The columns describe the old bytes; clearing the flags makes Column build each again at its
  // next use.
  for (bool& built : built_) built = false;
}

IndexColumnSlots& IdentifierIndex::Column(IndexColumn column) {
  int c = static_cast<int>(column);
  if (!built_[c]) {
    built_[c] = true;
    columns_[c].Build(bytes_, IndexRecord::kLength, OffsetOf(column), slot_count_);
  }
  return columns_[c];
}

// The caller must keep k within 1 to slot_count_; nothing is checked here. The pointer is good
// until bytes_ is next resized or reloaded.
const char* IdentifierIndex::Field(int k, IndexColumn column) const {
  return bytes_.data() + static_cast<size_t>(k - 1) * IndexRecord::kLength + OffsetOf(column);
}

// Needs k of at least 1. With 3 slots and k = 6, slots 4 and 5 are entered as free, bytes_ grows
// to six slots, and then slot 6 is filled.
void IdentifierIndex::Store(int k, const IndexRecord& record) {
  IndexRecord fitted;
  fitted.part_id = FitText(record.part_id, kFieldWidth);
  fitted.equipment_id = FitText(record.equipment_id, kFieldWidth);
  fitted.inventory_id = FitText(record.inventory_id, kFieldWidth);
  std::string encoded = fitted.Encode();
  // Written before anything in memory changes, so a write that throws leaves the index as it was.
  file_.Write(k, encoded);
  // Slots between the old end and k come into the file as zero bytes.
  if (k > slot_count_) {
    // Growing a column does not mark the skipped slots free, so each is added with key 0. A column
    // not yet built needs nothing: it will read the zero bytes from bytes_.
    for (int c = 0; c < 3; ++c) {
      for (int added = slot_count_ + 1; built_[c] && added < k; ++added) columns_[c].Add(added, 0);
    }
    bytes_.resize(static_cast<size_t>(k) * IndexRecord::kLength, '\0');
    slot_count_ = k;
  }
  for (int c = 0; c < 3; ++c) {
    if (!built_[c]) continue;
    IndexColumn column = static_cast<IndexColumn>(c);
    // Field still reads the old identifier here, which is why bytes_ is replaced only after this
    // loop.
    columns_[c].Remove(k, IdentifierKey(Field(k, column)));
    columns_[c].Add(k, IdentifierKey(encoded.data() + OffsetOf(column)));
  }
  bytes_.replace(static_cast<size_t>(k - 1) * IndexRecord::kLength, IndexRecord::kLength, encoded);
}

// On success *argument points at one of the caller's own strings, so it lasts no longer than they
// do. On false neither output is set.
bool IdentifierIndex::ChooseColumn(const std::string& part_id, const std::string& equipment_id,
                                   const std::string& inventory_id, IndexColumn* column,
                                   const std::string** argument) {
  if (!ComparesBelowZero(part_id)) {
    *column = IndexColumn::kPart;
    *argument = &part_id;
  } else if (!ComparesBelowZero(equipment_id)) {
    *column = IndexColumn::kEquipment;
    *argument = &equipment_id;
  } else if (!ComparesBelowZero(inventory_id)) {
    *column = IndexColumn::kInventory;
    *argument = &inventory_id;
  } else {
    return false;
  }
  return true;
}

bool IdentifierIndex::UpperCasedColumn(std::string& part_id, std::string& equipment_id,
                                       std::string& inventory_id, IndexColumn* column,
                                       const std::string** argument) {
  UpperCase(part_id);
  UpperCase(equipment_id);
  UpperCase(inventory_id);
  return ChooseColumn(part_id, equipment_id, inventory_id, column, argument);
}

int IdentifierIndex::FindRecordNumber(std::string& part_id, std::string& equipment_id,
                                      std::string& inventory_id) {
  IndexColumn column;
  const std::string* argument;
  if (!UpperCasedColumn(part_id, equipment_id, inventory_id, &column, &argument)) return 0;
  return Column(column).First(IdentifierKey(FitText(*argument, kFieldWidth).data()));
}

int IdentifierIndex::ChooseSlot(std::string& part_id, std::string& equipment_id,
                                std::string& inventory_id) {
  IndexColumn column;
  const std::string* argument;
  if (!UpperCasedColumn(part_id, equipment_id, inventory_id, &column, &argument)) return 0;
  return FreeSlotIn(column, *argument);
}

// With slots 1 and 3 taken and 2 free, an identifier in slot 1 gives 0, but one in slot 3 gives 2.
// With no free slot the next one past the end is offered, so a full index of 32000 gives 32001 and
// throws, unless the identifier is already registered.
int IdentifierIndex::FreeSlotIn(IndexColumn column, const std::string& identifier) {
  const IndexColumnSlots& slots = Column(column);
  int first_free = slots.FirstFree();
  if (first_free == 0) first_free = slot_count() + 1;
  int first_match = slots.First(IdentifierKey(FitText(identifier, kFieldWidth).data()));
  // The scan stops at the first free slot, or at the capacity end: an
  // identifier seen before that is already registered; one standing beyond
  // it is not seen.
  if (first_match != 0 && first_match < first_free && first_match <= kIndexCapacity) return 0;
  if (first_free > kIndexCapacity) throw IndexFull();
  return first_free;
}

RecordNumber IdentifierIndex::Find(IndexColumn column, const std::string& identifier) {
  std::string upper = identifier;
  UpperCase(upper);
  if (ComparesBelowZero(upper)) return 0;
  return Column(column).First(IdentifierKey(FitText(upper, kFieldWidth).data()));
}

RecordNumber IdentifierIndex::FreeSlotFor(IndexColumn column, const std::string& identifier) {
  std::string upper = identifier;
  UpperCase(upper);
  if (ComparesBelowZero(upper)) return 0;
  return FreeSlotIn(column, upper);
}

// An empty argument keeps the column, but one of blanks is not empty and overwrites it, which
// frees the field.
void IdentifierIndex::Assign(RecordNumber k, const std::string& part_id,
                             const std::string& equipment_id, const std::string& inventory_id) {
  IndexRecord record = Slot(k);
  if (!part_id.empty()) record.part_id = part_id;
  if (!equipment_id.empty()) record.equipment_id = equipment_id;
  if (!inventory_id.empty()) record.inventory_id = inventory_id;
  Store(static_cast<int>(k), record);
}

int IdentifierIndex::RegisterIdentifier(std::string& part_id, std::string& equipment_id,
                                        std::string& inventory_id) {
  int k = ChooseSlot(part_id, equipment_id, inventory_id);
  if (k > 0) Assign(k, part_id, equipment_id, inventory_id);
  return k;
}

void IdentifierIndex::Release(RecordNumber k, IndexColumn column) {
  IndexRecord record = Slot(k);
  // Blanks sort before the digit 0, so Store enters the field as free in its column.
  std::string blanks(kFieldWidth, ' ');
  switch (column) {
    case IndexColumn::kPart:
      record.part_id = blanks;
      break;
    case IndexColumn::kEquipment:
      record.equipment_id = blanks;
      break;
    case IndexColumn::kInventory:
      record.inventory_id = blanks;
      break;
  }
  Store(static_cast<int>(k), record);
}

IndexRecord IdentifierIndex::Slot(RecordNumber k) const {
  if (k >= 1 && k <= slot_count()) {
    return IndexRecord::Decode(
        bytes_.substr(static_cast<size_t>(k - 1) * IndexRecord::kLength, IndexRecord::kLength));
  }
  return IndexRecord{std::string(kFieldWidth, ' '), std::string(kFieldWidth, ' '),
                     std::string(kFieldWidth, ' ')};
}

}  // namespace zol
