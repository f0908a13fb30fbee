/*
 * Keeps the identifier index in memory as a list of slots, where slot k stands for record k of the
 * file, counted from 1. Each column's look-up tables are derived from the slots, and Store keeps
 * file, slots and built tables in step. Registering chooses a slot by one column and then writes
 * through Store; searching uses the same choice of column. Both upper-case the caller's strings in
 * place and fit the key to five characters.
 */
#include "common/index.h"

#include "common/field_codec.h"

namespace zol {
namespace {

// Record numbers are 16-bit; a foreign index longer than that is read no further.
constexpr int kMaxLoadedSlots = 32767;

}  // namespace

// Decides whether a field is free: blanks and zero bytes sort below '0', while "0A12" counts as an
// identifier. Without the unsigned cast, bytes above 127 would turn negative where char is signed
// and look free.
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
  slots_.clear();
  for (ColumnState& column : columns_) column = ColumnState();
  std::string bytes = file_.ReadAll();
  // Rounds up, so a partial last record still gets a slot: two records and one byte more give 3.
  // The resize below pads it with zero bytes before decoding.
  size_t count = (bytes.size() + IndexRecord::kLength - 1) / IndexRecord::kLength;
  if (count > static_cast<size_t>(kMaxLoadedSlots)) count = kMaxLoadedSlots;
  slots_.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    std::string record = bytes.substr(k * IndexRecord::kLength, IndexRecord::kLength);
    record.resize(IndexRecord::kLength, '\0');
    slots_.push_back(IndexRecord::Decode(record));
  }
}

// A column's look-up tables are made at its first use: a program that never
// looks up a column (zolrpt never registers, the inventory column is never
// searched) does not pay for it at every start.
IdentifierIndex::ColumnState& IdentifierIndex::Column(IndexColumn column) {
  ColumnState& state = columns_[static_cast<int>(column)];
  if (!state.built) {
    state.built = true;
    state.slots_of.reserve(slots_.size());  // no rehash while it fills
    for (int k = 1; k <= slot_count(); ++k) RememberIn(column, k);
  }
  return state;
}

// Slot k goes into exactly one of the two tables. One identifier may stand in several slots, hence
// a set of numbers per identifier, whose first element the look-ups take as the lowest slot.
void IdentifierIndex::RememberIn(IndexColumn column, int k) {
  ColumnState& state = columns_[static_cast<int>(column)];
  const std::string& field = Field(slots_[k - 1], column);
  if (ComparesBelowZero(field)) {
    state.free.insert(k);
  } else {
    state.slots_of[field].insert(k);
  }
}

const std::string& IdentifierIndex::Field(const IndexRecord& record, IndexColumn column) {
  switch (column) {
    case IndexColumn::kPart:
      return record.part_id;
    case IndexColumn::kEquipment:
      return record.equipment_id;
    default:
      return record.inventory_id;
  }
}

void IdentifierIndex::Remember(int k) {
  for (int c = 0; c < 3; ++c) {
    // A column not yet built is skipped, because Column will read this slot from slots_ at its
    // first use.
    if (columns_[c].built) RememberIn(static_cast<IndexColumn>(c), k);
  }
}

// Must run while slots_ still holds the old record, since the old field is the key to remove.
void IdentifierIndex::Forget(int k) {
  const IndexRecord& record = slots_[k - 1];
  for (int c = 0; c < 3; ++c) {
    if (!columns_[c].built) continue;
    const std::string& field = Field(record, static_cast<IndexColumn>(c));
    if (ComparesBelowZero(field)) {
      columns_[c].free.erase(k);
      continue;
    }
    auto it = columns_[c].slots_of.find(field);
    if (it == columns_[c].slots_of.end()) continue;
    it->second.erase(k);
    // An emptied set has to go: FindRecordNumber and ChooseSlot dereference begin() of whatever
    // set they find.
    if (it->second.empty()) columns_[c].slots_of.erase(it);
  }
}

// Needs k of at least 1; unlike Slot, it has no range check.
void IdentifierIndex::Store(int k, const IndexRecord& record) {
  IndexRecord fitted;
  fitted.part_id = FitText(record.part_id, 5);
  fitted.equipment_id = FitText(record.equipment_id, 5);
  fitted.inventory_id = FitText(record.inventory_id, 5);
  // The file comes first, so if this write throws, slots and tables are still as they were.
  file_.Write(k, fitted.Encode());
  // Slots between the old end and k come into the file as zero bytes.
  while (slot_count() < k) {
    slots_.push_back(IndexRecord::Decode(std::string(IndexRecord::kLength, '\0')));
    Remember(slot_count());
  }
  Forget(k);
  slots_[k - 1] = fitted;
  Remember(k);
}

// The first usable identifier wins, in the order part, equipment, inventory. The argument points
// at the caller's string, and both outputs stay unset when the result is false.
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

// Returns the lowest matching slot, or 0. Only the chosen column is searched: an unknown part is
// not retried by its equipment identifier.
int IdentifierIndex::FindRecordNumber(std::string& part_id, std::string& equipment_id,
                                      std::string& inventory_id) {
  UpperCase(part_id);
  UpperCase(equipment_id);
  UpperCase(inventory_id);
  IndexColumn column;
  const std::string* argument;
  if (!ChooseColumn(part_id, equipment_id, inventory_id, &column, &argument)) return 0;
  const auto& slots_of = Column(column).slots_of;
  auto it = slots_of.find(FitText(*argument, 5));
  return it == slots_of.end() ? 0 : *it->second.begin();
}

// A result of 0 means either that no identifier was usable or that it is already registered.
int IdentifierIndex::ChooseSlot(std::string& part_id, std::string& equipment_id,
                                std::string& inventory_id) {
  UpperCase(part_id);
  UpperCase(equipment_id);
  UpperCase(inventory_id);
  IndexColumn column;
  const std::string* argument;
  if (!ChooseColumn(part_id, equipment_id, inventory_id, &column, &argument)) return 0;
  const ColumnState& state = Column(column);
  // Free here means free in the chosen column; the slot may hold identifiers in the others. With
  // none free, the next slot past the end is taken.
  int first_free = state.free.empty() ? slot_count() + 1 : *state.free.begin();
  auto it = state.slots_of.find(FitText(*argument, 5));
  // The scan stops at the first free slot, or at the capacity end: an
  // identifier seen before that is already registered; one standing beyond
  // it is not seen.
  if (it != state.slots_of.end()) {
    int first_match = *it->second.begin();
    // If slot 4 is the first free one, a match in slot 2 returns 0, but a match in slot 7 is
    // passed over and 4 is returned.
    if (first_match < first_free && first_match <= kIndexCapacity) return 0;
  }
  if (first_free > kIndexCapacity) throw IndexFull();
  return first_free;
}

// An empty argument leaves its column as it stands, whereas a string of blanks overwrites it.
void IdentifierIndex::Assign(int k, const std::string& part_id, const std::string& equipment_id,
                             const std::string& inventory_id) {
  IndexRecord record = Slot(k);
  if (!part_id.empty()) record.part_id = part_id;
  if (!equipment_id.empty()) record.equipment_id = equipment_id;
  if (!inventory_id.empty()) record.inventory_id = inventory_id;
  Store(k, record);
}

int IdentifierIndex::RegisterIdentifier(std::string& part_id, std::string& equipment_id,
                                        std::string& inventory_id) {
  int k = ChooseSlot(part_id, equipment_id, inventory_id);
  if (k > 0) Assign(k, part_id, equipment_id, inventory_id);
  return k;
}

// Blanks compare below '0', so Store moves the slot to this column's free set while the other two
// columns keep their identifiers.
void IdentifierIndex::Release(int k, IndexColumn column) {
  IndexRecord record = Slot(k);
  std::string blanks(5, ' ');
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
  Store(k, record);
}

// Hands out a copy, so Assign and Release can edit it while slots_ keeps the old fields that
// Forget needs. A number out of range reads as blanks.
IndexRecord IdentifierIndex::Slot(int k) const {
  if (k >= 1 && k <= slot_count()) return slots_[k - 1];
  return IndexRecord{std::string(5, ' '), std::string(5, ' '), std::string(5, ' ')};
}

}  // namespace zol
