/*
 * Pins the manifest's text byte for byte and the strictness of its reader. One sample of two
 * files, kTwoFiles, serves three of the tests: it is what encoding must give, what is cut at every
 * length, and what folders are compared with. The damaged manifests are spelled out in a table,
 * and the rules for names and dates are tried directly.
 */
#include "storage/set_manifest.h"

#include <gtest/gtest.h>

namespace zol {
namespace {

// The digest of no bytes at all, as an empty data file has.
constexpr const char* kEmptySha =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr const char* kAbcSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The entries stand in name order, PM$CNTRL before PM$HISTY, as ManifestOf gives them.
const std::string kTwoFiles = std::string("PM BACK-UP SET\nDATE 2026-12-24 10:15:03\n") +
                              "FILE 3 " + kAbcSha + " PM$CNTRL.DAT\n" + "FILE 0 " + kEmptySha +
                              " PM$HISTY.DAT\n" + "END OF SET: 2 FILES\n";

TEST(SetManifest, WrittenAndReadBackLineByLine) {
  // The files are handed over in the other order, so the comparison below also proves the sorting.
  SetManifest manifest =
      ManifestOf({{"PM$HISTY.DAT", ""}, {"PM$CNTRL.DAT", "abc"}}, "2026-12-24 10:15:03");
  EXPECT_EQ(EncodeManifest(manifest), kTwoFiles);
  SetManifest read;
  std::string why;
  ASSERT_TRUE(DecodeManifest(kTwoFiles, &read, &why)) << why;
  EXPECT_EQ(read.date, "2026-12-24 10:15:03");
  ASSERT_EQ(read.files.size(), 2u);
  EXPECT_EQ(read.files[0].name, "PM$CNTRL.DAT");
  EXPECT_EQ(read.files[0].size, 3u);
  EXPECT_EQ(read.files[0].sha256, kAbcSha);
  EXPECT_EQ(read.files[1].name, "PM$HISTY.DAT");

  SetManifest none;
  // The smallest manifest there is: three lines and no file, with a count of 0 that must still
  // agree.
  ASSERT_TRUE(DecodeManifest("PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nEND OF SET: 0 FILES\n",
                             &none, &why))
      << why;
  EXPECT_TRUE(none.files.empty());

  // The largest size taken: 2^40.
  SetManifest largest;
  // The limit itself passes because only a greater value is refused; 1099511627777, one more, is
  // among the refused cases below.
  ASSERT_TRUE(DecodeManifest(std::string("PM BACK-UP SET\nDATE 2026-12-24 10:15:03\n") +
                                 "FILE 1099511627776 " + kAbcSha + " A.DAT\nEND OF SET: 1 FILES\n",
                             &largest, &why))
      << why;
  EXPECT_EQ(largest.files[0].size, 1099511627776u);
}

TEST(SetManifest, ATornManifestIsNeverTaken) {
  SetManifest read;
  std::string why;
  // Every proper beginning of the text is tried. The last of them lacks just the final line break,
  // and one cut after a whole FILE line ends cleanly but has no count; both must be refused.
  for (size_t length = 0; length < kTwoFiles.size(); ++length) {
    EXPECT_FALSE(DecodeManifest(kTwoFiles.substr(0, length), &read, &why)) << length;
  }
}

TEST(SetManifest, DamagedOrForeignManifestsAreRefused) {
  const std::string file = std::string("FILE 3 ") + kAbcSha + " ";
  // Each case breaks one thing in a manifest otherwise well formed, so the refusal can be put down
  // to that. Under "no size" the digest moves into the place of the size and fails at its first
  // letter. The size of 20 digits, 10^19, would fit 64 bits unsigned and falls to the 2^40 limit
  // instead.
  const std::pair<const char*, std::string> cases[] = {
      {"another first line", "PM BACKUP SET\nDATE 2026-12-24 10:15:03\nEND OF SET: 0 FILES\n"},
      {"no date", "PM BACK-UP SET\nDATE 24DEC26\nEND OF SET: 0 FILES\n"},
      {"a count that disagrees",
       "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\n" + file + "PM$CNTRL.DAT\nEND OF SET: 2 FILES\n"},
      {"a name with a folder", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\n" + file +
                                   "../PM$CNTRL.DAT\nEND OF SET: 1 FILES\n"},
      {"a name that is no .DAT",
       "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\n" + file + "BACKUP.LOG\nEND OF SET: 1 FILES\n"},
      {"a name twice", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\n" + file + "A.DAT\n" + file +
                           "A.DAT\nEND OF SET: 2 FILES\n"},
      {"upper-case hex", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE 3 " +
                             std::string(64, 'A') + " A.DAT\nEND OF SET: 1 FILES\n"},
      {"a short digest",
       "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE 3 abc A.DAT\n"
       "END OF SET: 1 FILES\n"},
      {"no size", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE " + std::string(kAbcSha) +
                      " A.DAT\nEND OF SET: 1 FILES\n"},
      // Sizes no back-up writes: beyond 64 bits, 20 digits within them, one
      // past 2^40, a leading zero, a sign.
      {"a size beyond 64 bits", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE " +
                                    std::string(20, '9') + " " + kAbcSha +
                                    " A.DAT\nEND OF SET: 1 FILES\n"},
      {"a size of 20 digits",
       "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE "
       "10000000000000000000 " +
           std::string(kAbcSha) + " A.DAT\nEND OF SET: 1 FILES\n"},
      {"a size past 2^40", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE 1099511627777 " +
                               std::string(kAbcSha) + " A.DAT\nEND OF SET: 1 FILES\n"},
      {"a leading zero", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE 03 " +
                             std::string(kAbcSha) + " A.DAT\nEND OF SET: 1 FILES\n"},
      {"a sign", "PM BACK-UP SET\nDATE 2026-12-24 10:15:03\nFILE +3 " + std::string(kAbcSha) +
                     " A.DAT\nEND OF SET: 1 FILES\n"},
  };
  for (const auto& [what, bytes] : cases) {
    SetManifest read;
    // Fresh for each case, so a reason left by the case before cannot pass for this one's.
    std::string why;
    EXPECT_FALSE(DecodeManifest(bytes, &read, &why)) << what;
    EXPECT_FALSE(why.empty()) << what;
  }
}

TEST(SetManifest, SetFileNames) {
  // Covers lower and mixed case, a blank inside, and the shortest name taken, "X.Dat" with five
  // characters.
  for (const char* name : {"PM$PARTS.DAT", "pm$parts.dat", "MY FILE.DAT", "X.Dat"}) {
    EXPECT_TRUE(IsSetFileName(name)) << name;
  }
  // ".DAT" has nothing before its ending, and a ".part" name fails because only the last four
  // characters count as the ending. The manifest's own name is refused too, so a set cannot list
  // it.
  for (const char* name : {".DAT", "PM$PARTS.DA", "A/B.DAT", "..\\B.DAT", "A\nB.DAT",
                           "MANIFEST.TXT", "PM$PARTS.DAT.part", ""}) {
    EXPECT_FALSE(IsSetFileName(name)) << name;
  }
}

TEST(SetManifest, EveryDifferenceFromTheFilesIsNamed) {
  SetManifest manifest;
  std::string why;
  ASSERT_TRUE(DecodeManifest(kTwoFiles, &manifest, &why));
  EXPECT_TRUE(
      CompareWithManifest(manifest, {{"PM$CNTRL.DAT", "abc"}, {"PM$HISTY.DAT", ""}}).empty());
  std::vector<std::string> expected = {
      "PM$CNTRL.DAT: its bytes differ from those the manifest names (SHA-256)",
      "PM$HISTY.DAT: named in the manifest but missing"};
  // "abd" is as long as "abc", so only the digest can tell them apart.
  EXPECT_EQ(CompareWithManifest(manifest, {{"PM$CNTRL.DAT", "abd"}}), expected);
  // Both sizes are wrong and both digests would be as well, yet each file is reported once, by its
  // size.
  expected = {"PM$CNTRL.DAT: 2 bytes, the manifest says 3",
              "PM$HISTY.DAT: 1 bytes, the manifest says 0"};
  EXPECT_EQ(CompareWithManifest(manifest, {{"PM$CNTRL.DAT", "ab"}, {"PM$HISTY.DAT", "x"}}),
            expected);
  // An extra file counts as a difference even when it is empty.
  expected = {"PM$TRADE.DAT: not a file of the set its manifest names"};
  EXPECT_EQ(CompareWithManifest(
                manifest, {{"PM$CNTRL.DAT", "abc"}, {"PM$HISTY.DAT", ""}, {"PM$TRADE.DAT", ""}}),
            expected);
}

TEST(SetManifest, TheDateAsShown) {
  EXPECT_EQ(ShownSetDate("2026-12-24 10:15:03"), "24DEC26 10:15");
  // The day and the hour keep their leading zeros, and the year loses its century.
  EXPECT_EQ(ShownSetDate("1991-06-02 08:05:00"), "02JUN91 08:05");
  // The clock's value cannot be known here, so the date is proved by the reader accepting it.
  std::string now = ManifestDateNow();
  SetManifest read;
  std::string why;
  EXPECT_TRUE(
      DecodeManifest("PM BACK-UP SET\nDATE " + now + "\nEND OF SET: 0 FILES\n", &read, &why))
      << now;
}

}  // namespace
}  // namespace zol
