/*
 * Keeps three files in step: the index that maps identifiers to record numbers, the equipment
 * records with their counts of attached parts, and the part records. An add picks its slot through
 * the index before it writes. Adds, deletes and part changes open a WriteGroup once any refusal is
 * past, and commit it last. MasterBatch instead holds one group open across many calls: index
 * entries and parts are written as they come, while count changes and new equipment records wait
 * in memory for its Commit.
 */
#include "plant/master_files.h"

#include <algorithm>

#include "base/field_codec.h"
#include "storage/index.h"
#include "storage/write_group.h"

namespace zol {
namespace {

// Changes the record in memory only; the caller still has to write it and release its index entry.
void MarkDeleted(std::string* record_marker, int16_t* deleted_flag) {
  *record_marker = "   ";
  *deleted_flag = 1;
}

}  // namespace

// The caller's string itself is changed, so callers that must keep the original text pass a copy.
RecordNumber MasterFiles::FindPart(std::string& part_id) {
  UpperCase(part_id);
  return files_.index().Find(IndexColumn::kPart, part_id);
}

RecordNumber MasterFiles::FindEquipment(std::string& equipment_id) {
  UpperCase(equipment_id);
  return files_.index().Find(IndexColumn::kEquipment, equipment_id);
}

PartRecord MasterFiles::ReadPart(RecordNumber record_number) {
  return files_.parts().Read(record_number);
}

EquipmentRecord MasterFiles::ReadEquipment(RecordNumber record_number) {
  return files_.equipment().Read(record_number);
}

RecordNumber MasterFiles::ChooseEquipmentSlot(std::string& equipment_id) {
  // 0 from the lookup means not on file, while 0 returned from here means refused. The lookup has
  // also upper-cased the identifier for the slot search below.
  if (FindEquipment(equipment_id) != 0) return 0;
  return files_.index().FreeSlotFor(IndexColumn::kEquipment, equipment_id);
}

RecordNumber MasterFiles::ChoosePartSlot(std::string& part_id) {
  if (FindPart(part_id) != 0) return 0;
  return files_.index().FreeSlotFor(IndexColumn::kPart, part_id);
}

RecordNumber MasterFiles::AddEquipment(EquipmentRecord* record) {
  // Working on a copy leaves *record untouched when the identifier is refused.
  std::string identifier = record->equipment_id;
  RecordNumber slot = ChooseEquipmentSlot(identifier);
  if (slot == 0) return 0;
  record->equipment_id = identifier;
  record->record_marker = kActiveMarker;
  record->deleted_flag = 0;
  record->parts_attached = 0;
  WriteGroup group(files_);
  // The empty strings leave the slot's other columns alone: slot 4 holding SEAL2 as a part can
  // take PRESS as equipment.
  files_.index().Assign(slot, "", identifier, "");
  files_.equipment().Write(slot, *record);
  group.Commit();
  *record = EquipmentRecord::Decode(record->Encode());  // as the file holds it
  return slot;
}

void MasterFiles::ChangeEquipment(RecordNumber record_number, const EquipmentRecord& record) {
  EquipmentRecord changed = record;
  // The count on file wins over the caller's copy: with 2 on file and 40 in the record, 2 is
  // written.
  changed.parts_attached = ReadEquipment(record_number).parts_attached;
  files_.equipment().Write(record_number, changed);
}

bool MasterFiles::HasPartsAttached(const EquipmentRecord& record) {
  return record.parts_attached != 0;
}

bool MasterFiles::DeleteEquipment(RecordNumber record_number) {
  // The record is read afresh, so the check below uses the count now on file.
  EquipmentRecord record = ReadEquipment(record_number);
  if (HasPartsAttached(record)) return false;
  WriteGroup group(files_);
  files_.index().Release(record_number, IndexColumn::kEquipment);
  MarkDeleted(&record.record_marker, &record.deleted_flag);
  files_.equipment().Write(record_number, record);
  group.Commit();
  return true;
}

// The count goes up on parent_number as given; part.equipment_id is not looked up, so the caller
// must make both name the same equipment.
RecordNumber MasterFiles::AddPart(const PartRecord& part, RecordNumber parent_number) {
  std::string identifier = part.part_id;
  RecordNumber slot = ChoosePartSlot(identifier);
  if (slot == 0) return 0;
  PartRecord added = part;
  added.part_id = identifier;
  UpperCase(added.equipment_id);
  added.record_marker = kActiveMarker;
  added.deleted_flag = 0;
  WriteGroup group(files_);
  files_.index().Assign(slot, identifier, "", "");
  files_.parts().Write(slot, added);
  WriteCount(parent_number, +1);
  group.Commit();
  return slot;
}

// Looks up copies in the same order as MovePart, so a missing current parent is reported first,
// even when both are missing.
PartMove MasterFiles::CheckMove(const PartRecord& part, std::string new_parent_id) {
  std::string current_parent_id = part.equipment_id;
  if (FindEquipment(current_parent_id) == 0) return PartMove::kNoCurrentParent;
  if (FindEquipment(new_parent_id) == 0) return PartMove::kNoNewParent;
  return PartMove::kDone;
}

PartMove MasterFiles::MovePart(RecordNumber record_number, PartRecord* part,
                               const std::string& new_parent_id) {
  std::string current_parent_id = part->equipment_id;
  RecordNumber current_number = FindEquipment(current_parent_id);
  if (current_number == 0) return PartMove::kNoCurrentParent;
  std::string new_id = new_parent_id;
  RecordNumber new_number = FindEquipment(new_id);
  if (new_number == 0) return PartMove::kNoNewParent;
  WriteGroup group(files_);
  // The two counts must be written one after the other. For a move to the same equipment with 2
  // parts, the first call writes 1 and the second reads 1 and writes 2.
  WriteCount(current_number, -1);
  WriteCount(new_number, +1);  // reads the count just written when it is the same record
  part->equipment_id = new_id;
  files_.parts().Write(record_number, *part);
  group.Commit();
  return PartMove::kDone;
}

PartMove MasterFiles::ChangePart(RecordNumber record_number, PartRecord* part) {
  PartRecord stored = ReadPart(record_number);
  if (FitText(stored.equipment_id, kIdentifierWidth) !=
      FitText(part->equipment_id, kIdentifierWidth)) {
    std::string new_parent_id = part->equipment_id;
    // MovePart finds the parent to count down through part->equipment_id, so the identifier on
    // file goes back in first.
    part->equipment_id = stored.equipment_id;
    PartMove move = MovePart(record_number, part, new_parent_id);
    // A failed move wrote nothing; the caller gets back the identifier it asked for.
    if (move != PartMove::kDone) part->equipment_id = new_parent_id;
    return move;
  }
  WriteGroup group(files_);
  files_.parts().Write(record_number, *part);
  group.Commit();
  return PartMove::kDone;
}

bool MasterFiles::DeletePart(RecordNumber record_number, PartRecord* part) {
  WriteGroup group(files_);
  MarkDeleted(&part->record_marker, &part->deleted_flag);
  files_.parts().Write(record_number, *part);
  files_.index().Release(record_number, IndexColumn::kPart);
  // A copy, because the lookup upper-cases its argument and *part belongs to the caller.
  std::string parent_id = part->equipment_id;
  RecordNumber parent_number = FindEquipment(parent_id);
  if (parent_number != 0) WriteCount(parent_number, -1);
  group.Commit();
  return parent_number != 0;
}

// Rewrites the whole record with its count changed, and opens no group: callers must have one
// open. The change is +1 or -1, or the net sum of a batch.
void MasterFiles::WriteCount(RecordNumber record_number, float change) {
  EquipmentRecord parent = ReadEquipment(record_number);
  parent.parts_attached += change;
  files_.equipment().Write(record_number, parent);
}

// The group stays open until Commit. The MasterFiles methods used by the batch are ones that open
// no group of their own.
MasterBatch::MasterBatch(MasterFiles& master) : master_(master), group_(master.files_) {}

RecordNumber MasterBatch::AddEquipment(EquipmentRecord* record) {
  std::string identifier = record->equipment_id;
  RecordNumber slot = master_.ChooseEquipmentSlot(identifier);
  if (slot == 0) return 0;
  record->equipment_id = identifier;
  record->record_marker = kActiveMarker;
  record->deleted_flag = 0;
  record->parts_attached = 0;
  // The index entry is written at once, so a later AddPart of this batch finds the equipment
  // although its record is still in memory.
  master_.files_.index().Assign(slot, "", identifier, "");
  size_t at = static_cast<size_t>(slot - 1);
  if (added_.size() <= at) added_.resize(at + 1);
  added_[at] = *record;
  return slot;
}

// Expects equipment that was on file before the batch. Changes still gathered in changes_ are not
// in the count kept here; Commit adds them to the record written now.
void MasterBatch::ChangeEquipment(RecordNumber record_number, EquipmentRecord* record) {
  record->parts_attached = master_.ReadEquipment(record_number).parts_attached;
  master_.files_.equipment().Write(record_number, *record);
}

RecordNumber MasterBatch::AddPart(PartRecord* part) {
  // The lookup upper-cases the part's own field, which is the form then written to the file.
  RecordNumber parent = master_.FindEquipment(part->equipment_id);
  if (parent == 0) return 0;
  std::string identifier = part->part_id;
  RecordNumber slot = master_.ChoosePartSlot(identifier);
  if (slot == 0) return 0;
  part->part_id = identifier;
  part->record_marker = kActiveMarker;
  part->deleted_flag = 0;
  master_.files_.index().Assign(slot, identifier, "", "");
  master_.files_.parts().Write(slot, *part);
  Count(parent, +1);
  return slot;
}

void MasterBatch::ReplacePart(RecordNumber record_number, const PartRecord& part) {
  // The old parent must be read before the write below replaces it. The index is not touched, so
  // the part has to keep its identifier.
  PartRecord stored = master_.ReadPart(record_number);
  if (FitText(stored.equipment_id, kIdentifierWidth) !=
      FitText(part.equipment_id, kIdentifierWidth)) {
    std::string leaving = stored.equipment_id, joining = part.equipment_id;
    Count(master_.FindEquipment(leaving), -1);
    Count(master_.FindEquipment(joining), +1);
  }
  master_.files_.parts().Write(record_number, part);
}

void MasterBatch::Count(RecordNumber equipment, float change) {
  // 0 is a parent that is not on file; skipping it lets ReplacePart count just the side that
  // exists.
  if (equipment == 0) return;
  size_t at = static_cast<size_t>(equipment - 1);
  if (changes_.size() <= at) changes_.resize(at + 1, 0);
  changes_[at] += change;
}

void MasterBatch::Commit() {
  // Both vectors get the same length, so one loop can index them together.
  changes_.resize(std::max(changes_.size(), added_.size()), 0);
  added_.resize(changes_.size());
  for (size_t at = 0; at < changes_.size(); ++at) {
    RecordNumber k = static_cast<RecordNumber>(at) + 1;
    EquipmentRecord& added = added_[at];
    // An equipment added by the batch starts at 0 and is written whole: PRESS with two parts added
    // goes out once, with a count of 2.
    if (!added.equipment_id.empty()) {
      added.parts_attached += changes_[at];
      // For equipment already on file WriteCount reads the record first. A net change of 0, as
      // when one part left and another joined, causes no write.
      master_.files_.equipment().Write(k, added);
    } else if (changes_[at] != 0) {
      master_.WriteCount(k, changes_[at]);
    }
  }
  changes_.clear();
  added_.clear();
  // Comes last so that the counts belong to the same group as the parts they count.
  group_.Commit();
}

}  // namespace zol
