// The journal's bytes: the layout of a group, and which bytes read back as
// complete groups.
#include "storage/journal_format.h"

#include <gtest/gtest.h>

#include <string>

#include "base/records.h"

namespace zol {
namespace {

// The lowest byte goes first: 33 becomes 0x21 followed by three zero bytes.
std::string Le32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return out;
}

// The length comes from the catalogue, so the entry passes the decoder's length check whatever the
// file.
JournalEntry Write(const std::string& file, long record, char fill) {
  return {file, record, std::string(RecordLengthOf(file), fill), false};
}

TEST(JournalFormat, AGroupIsLaidOutFieldByField) {
  JournalGroup group = {Write(kControlFile, 1, 'C'), {kWorkOrderFile, 0, "", true}};
  std::string bytes = EncodeJournalGroup(group);
  // Built by hand rather than with the writer, so that a change of the layout shows up even if
  // encoder and decoder change together. The write kind is added as a char, because a "\0" literal
  // would append nothing.
  std::string expected = std::string("ZOLGROUP") + Le32(2) +
                         "\x0C"
                         "PM$CNTRL.DAT" +
                         '\0' + Le32(1) + Le32(33) + std::string(33, 'C') +
                         "\x0C"
                         "PM$REPRT.DAT" +
                         '\x01' + Le32(0) + Le32(0);
  // The 4 bytes are the CRC and the 8 the end mark. The CRC's value is not compared here; the
  // decoding below succeeds only if it matches.
  ASSERT_EQ(bytes.size(), expected.size() + 4 + 8);
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);
  EXPECT_EQ(bytes.substr(bytes.size() - 8), "COMPLETE");
  std::vector<JournalGroup> decoded = DecodeJournal(bytes);
  ASSERT_EQ(decoded.size(), 1u);
  ASSERT_EQ(decoded[0].size(), 2u);
  EXPECT_EQ(decoded[0][0].file_name, kControlFile);
  EXPECT_EQ(decoded[0][0].record, 1);
  EXPECT_EQ(decoded[0][0].bytes, std::string(33, 'C'));
  EXPECT_FALSE(decoded[0][0].clear);
  EXPECT_EQ(decoded[0][1].file_name, kWorkOrderFile);
  EXPECT_TRUE(decoded[0][1].clear);
}

TEST(JournalFormat, OnlyCompleteGroupsAreRead) {
  std::string first = EncodeJournalGroup({Write(kPartsFile, 3, 'P'), Write(kIndexFile, 3, 'I')});
  std::string second = EncodeJournalGroup({Write(kHistoryFile, 101, 'H')});
  std::string journal = first + second;
  // Every length the file can have been cut at by a stop while it was written.
  for (size_t length = 0; length <= journal.size(); ++length) {
    // One byte short of the whole journal still gives 1, as the second group then lacks the end of
    // its closing mark.
    size_t expected = length < first.size() ? 0 : length < journal.size() ? 1 : 2;
    EXPECT_EQ(DecodeJournal(journal.substr(0, length)).size(), expected) << length;
  }
  // Any byte changed in the first group makes it and all after it unusable.
  for (size_t at = 0; at < first.size(); at += 7) {
    // Flips a single bit in every seventh byte. The second group is intact each time, yet it is
    // not returned, because decoding ends at the first bad group.
    std::string damaged = journal;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_EQ(DecodeJournal(damaged).size(), 0u) << at;
  }
}

TEST(JournalFormat, ForeignEntriesAreRefused) {
  struct Case {
    const char* name;
    JournalEntry entry;
  };
  // A history record is 21 bytes, so 20 and 22 miss it by one on either side. A clear must carry
  // record 0 and no bytes.
  const Case cases[] = {
      {"unknown file", {"PM$OTHER.DAT", 1, std::string(21, 'x'), false}},
      {"record 0", {kHistoryFile, 0, std::string(21, 'x'), false}},
      {"record cut short", {kHistoryFile, 1, std::string(20, 'x'), false}},
      {"record too long", {kHistoryFile, 1, std::string(22, 'x'), false}},
      {"a clear with a record", {kHistoryFile, 4, "", true}},
  };
  for (const Case& c : cases) {
    // The writer checks nothing and gives these entries a correct CRC, so it is the rules for a
    // single entry that refuse them.
    EXPECT_TRUE(DecodeJournal(EncodeJournalGroup({c.entry})).empty()) << c.name;
  }
  EXPECT_TRUE(DecodeJournal("not a journal at all").empty());
}

}  // namespace
}  // namespace zol
