// Reads an ILDG lattice file written by another program: its records,
// their lengths and flags, its texts, and a gauge field whose links are
// unitary and whose plaquette and link trace are those published with it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "ildg_test_util.h"
#include "lrl.h"

#ifndef VELTRA_SHARED_DATA_DIR
// A build that does not name the data folder still compiles with this default.
#define VELTRA_SHARED_DATA_DIR ""
#endif

namespace {

const std::string kFile = std::string(VELTRA_SHARED_DATA_DIR) + "/ildg-4x4x4x8.lime";

// Tells whether the path exists; it does not open the file or look at its contents.
bool haveFile() {
  struct stat st;
  return stat(kFile.c_str(), &st) == 0;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and let the test go on.
#define REQUIRE_DATA()                                                          \
  if (!haveFile()) GTEST_SKIP() << "test data not found: " << kFile << " (the " \
                                << "shared data folder beside the repository is absent)"

// Reads a whole record as text. The length comes from the record header, as the data carry no
// terminator.
std::string readText(LRL_InRecord* rec, uint64_t size) {
  std::string s(size, '\0');
  EXPECT_EQ(LRL_read_bytes(rec, s.data(), size), size);
  return s;
}

TEST(IldgFile, RecordsTypesLengthsAndFlags) {
  REQUIRE_DATA();
  // header_at follows from the records before it: a header takes 144 bytes and data are padded to
  // a multiple of 8. So 144 + 206 = 350 becomes 352, and 352 + 144 + 26 = 522 becomes 528.
  struct Want {
    const char* type;
    uint64_t length;
    int mb, me;
    off_t header_at;
  };
  const Want want[] = {{"ildg-format", 206, 1, 0, 0},
                       {"ildg-data-lfn", 26, 0, 0, 352},
                       {"ildg-binary-data", 294912, 0, 1, 528}};
  LRL_InFile* fr = LRL_open_read_file(kFile.c_str());
  ASSERT_NE(fr, nullptr);
  for (const Want& w : want) {
    SCOPED_TRACE(w.type);
    EXPECT_EQ(LRL_get_reader_pointer(fr), w.header_at);
    uint64_t size = 0;
    const char* type = nullptr;
    // Starts at a value that differs from the expected one, so the check proves that the call has
    // set it.
    int status = -99;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(status, LRL_OK);
    EXPECT_EQ(std::string(type), w.type);
    EXPECT_EQ(size, w.length);
    EXPECT_EQ(limeReaderMBFlag(fr->dr), w.mb);
    EXPECT_EQ(limeReaderMEFlag(fr->dr), w.me);
    if (std::string(type) == "ildg-format") {
      std::string xml = readText(rec, size);
      EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
      for (const char* part : {"<field>su3gauge</field>", "<precision>64</precision>",
                               "<lx>4</lx>", "<ly>4</ly>", "<lz>4</lz>", "<lt>8</lt>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    } else if (std::string(type) == "ildg-data-lfn") {
      EXPECT_EQ(readText(rec, size), "lfn://ensemble-4x4x4x8/400");
    }
    // The binary record is closed with its data unread, and the next open must still find the end
    // of the file.
    EXPECT_EQ(LRL_close_read_record(rec), 0);
  }
  int status = 0;
  uint64_t size;
  const char* type;
  EXPECT_EQ(LRL_open_read_record(fr, &size, &type, &status), nullptr);
  EXPECT_EQ(status, LRL_END_OF_FILE);
  EXPECT_EQ(LRL_close_read_file(fr), 0);
}

using ildg_test::Matrix;

// The binary data, read in pieces that do not line up with sites, are four
// double-precision colour matrices per site, x running fastest.
TEST(IldgFile, GaugeFieldIsUnitaryWithPublishedPlaquette) {
  REQUIRE_DATA();
  const int L[4] = {4, 4, 4, 8};
  const int V = 4 * 4 * 4 * 8;
  LRL_InFile* fr = LRL_open_read_file(kFile.c_str());
  ASSERT_NE(fr, nullptr);
  const char* wanted[] = {"ildg-binary-data"};
  uint64_t size = 0;
  int status = 0;
  LRL_InRecord* rec = LRL_open_read_target_record(fr, wanted, 1, &size, nullptr, &status);
  ASSERT_NE(rec, nullptr);
  // Each of the 512 sites has four matrices of nine complex doubles, 9 * 16 = 144 bytes: 512 * 4 *
  // 144 = 294912.
  ASSERT_EQ(size, uint64_t(V) * 4 * 144);
  std::vector<double> words(size / 8);
  char* dst = reinterpret_cast<char*>(words.data());
  // A site takes 576 bytes, so pieces of 4000 cut through sites. After 73 full pieces 2912 bytes
  // are left, and the last read must be shortened to them.
  uint64_t done = 0;
  while (done < size) done += LRL_read_bytes(rec, dst + done, 4000);
  EXPECT_EQ(done, size);

  // One site read again at its place agrees with the sequential read.
  const uint64_t site = 377, off = site * 4 * 144;
  std::vector<char> again(4 * 144);
  // The offset counts from the start of the record's data: 377 * 576 = 217152.
  ASSERT_EQ(LRL_seek_read_record(rec, static_cast<off_t>(off)), 0);
  ASSERT_EQ(LRL_read_bytes(rec, again.data(), again.size()), again.size());
  EXPECT_EQ(std::memcmp(again.data(), dst + off, again.size()), 0);
  EXPECT_EQ(LRL_close_read_record(rec), 0);
  EXPECT_EQ(LRL_close_read_file(fr), 0);

  const std::vector<Matrix> U = ildg_test::ildgLinks(dst, 8, size_t(V) * 4);
  double worst = 0;
  for (const Matrix& u : U) {
    Matrix p = ildg_test::mul(u, ildg_test::adj(u));
    // Entries 0, 4 and 8 form the diagonal of the 3 x 3 product, where a unitary matrix gives 1;
    // the other entries must vanish.
    for (int i = 0; i < 9; ++i) worst = std::max(worst, std::abs(p[i] - (i % 4 == 0 ? 1.0 : 0.0)));
  }
  EXPECT_LT(worst, 1e-12);
  // The mean trace is the same in any order of the links. The plaquette also depends on which
  // links are neighbours, so a wrong site order can show only there.
  EXPECT_NEAR(ildg_test::meanLinkTrace(U), -0.000774184637607, 1e-14);
  EXPECT_NEAR(ildg_test::meanPlaquette(U, L), 0.598545559082641, 1e-13);
}

}  // namespace
