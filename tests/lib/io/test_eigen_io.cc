// Eigenvector files on a 4^4 lattice, on 1, 2 and 4 processes: the
// EigenIO_t, RitzParams_t and VeltraWilsonRitz_t groups read, written and
// read back (the header's FermionAction stays one element deep however
// often it travels), the file set written and read with fewer, as many and
// more pairs requested, and the predecessor layout.
#include <gtest/gtest.h>

#include "core/indexed_name.h"
#include "eigen_record_test_util.h"
#include "io/eigen_io.h"

namespace {

using namespace eigenrecordtest;

// Each case is read, checked, written and read again, so the format chosen on the first read must
// also survive the writer.
TEST_F(EigenGroups, EigenIOFormatDefaultsToTrelvo) {
  struct Case {
    const char* fmt;
    EigenVecType expected;
  };
  // The format is taken from the document only when its element occurs exactly once. No element
  // gives TRELVO, and so do two, even though both say YONT.
  const Case cases[] = {{"", EVEC_TYPE_TRELVO},
                        {"<eigen_filefmt>YONT</eigen_filefmt>", EVEC_TYPE_YONT},
                        {"<eigen_filefmt>YONT</eigen_filefmt><eigen_filefmt>YONT</eigen_filefmt>",
                         EVEC_TYPE_TRELVO}};
  for (const Case& c : cases) {
    const EigenIO_t io = readFrom<EigenIO_t>(
        std::string("<Eig>") + c.fmt +
            "<eigen_file_stem>st</eigen_file_stem><eigen_volfmt>MULTIFILE</eigen_volfmt></Eig>",
        "/Eig");
    EXPECT_EQ(io.eigen_filefmt, c.expected) << c.fmt;
    EXPECT_EQ(io.eigen_file_stem, "st");
    EXPECT_EQ(io.eigen_volfmt, ZAM::ZAM_MULTIFILE);
    const EigenIO_t back = readFrom<EigenIO_t>(xmlText("Eig", io), "/Eig");
    EXPECT_EQ(back.eigen_filefmt, io.eigen_filefmt);
    EXPECT_EQ(back.eigen_file_stem, io.eigen_file_stem);
    EXPECT_EQ(back.eigen_volfmt, io.eigen_volfmt);
  }
}

// Checks a few values from the shared header, then that writing, reading and writing again gives
// the same text, and last the order of the elements.
TEST_F(EigenGroups, RitzParamsRoundTripInOrder) {
  const VeltraWilsonRitz_t h = readFrom<VeltraWilsonRitz_t>(kHeaderXml, "/InputParams");
  const RitzParams_t& p = h.ritz_params;
  EXPECT_EQ(p.Neig, 5);
  EXPECT_EQ(d(p.RsdR), 1e-6);
  EXPECT_TRUE(p.ProjApsiP);
  EXPECT_EQ(p.MaxCG, 1000);
  EXPECT_EQ(p.Nrenorm, 10);
  const std::string text = xmlText("RitzParams", p);
  EXPECT_EQ(xmlText("RitzParams", readFrom<RitzParams_t>(text, "/RitzParams")), text);
  if (!statestest::primary()) return;  // the text exists there only
  const char* order[] = {"Neig", "RsdR", "RsdA", "RsdZero", "ProjApsiP", "Ndummy",
                         "GammaFactor", "MaxKS", "MaxCG", "MinKSIter", "MaxKSIter", "Nrenorm"};
  // Holds the position of the previous tag. Each tag must lie beyond it, so two swapped elements
  // fail at the later name of the pair.
  size_t at = 0;
  for (const char* tag : order) {
    // The closing bracket is part of the search: without it MaxKS would also match the start of
    // MaxKSIter.
    const size_t next = text.find(std::string("<") + tag + ">");
    ASSERT_NE(next, std::string::npos) << tag;
    EXPECT_GT(next, at) << tag;
    at = next;
  }
}

// The header travels unchanged, and its FermionAction stays one element
// deep after any number of round trips.
TEST_F(EigenGroups, WilsonRitzHeaderRoundTrips) {
  VeltraWilsonRitz_t h = readFrom<VeltraWilsonRitz_t>(kHeaderXml, "/InputParams");
  EXPECT_EQ(h.version, 1);
  EXPECT_EQ(h.nrow.size(), 4);
  // The seed is kept as four limbs, and the first and last are checked to show that their order is
  // kept.
  EXPECT_EQ(h.seed.elem().elem().elem(0).elem(), 11);
  EXPECT_EQ(h.seed.elem().elem().elem(3).elem(), 7);
  EXPECT_EQ(h.cfg.cfg_type, CFG_TYPE_UNIT);
  EXPECT_EQ(h.eigen_io.eigen_file_stem, "ev");
  // Comparing the first and second writing finds anything that a read drops or a write adds.
  const std::string once = xmlText("InputParams", h);
  const std::string twice =
      xmlText("InputParams", readFrom<VeltraWilsonRitz_t>(once, "/InputParams"));
  EXPECT_EQ(once, twice);
  // The double slash counts the element at any depth, so a copy nested inside another would give
  // 2.
  EXPECT_EQ(count(twice, "//FermionAction"), 1);
  EXPECT_EQ(count(twice, "/InputParams/Param/FermionAction/FermAct"), 1);
  EXPECT_EQ(count(twice, "/InputParams/StateInfo/NWilsVec"), 1);
  EXPECT_EQ(count(twice, "/InputParams/Param/rng/Seed/elem"), 4);

  // Without StateInfo: an empty StateInfo element, written back as such.
  std::string bare = kHeaderXml;
  // The 12 is the length of the closing StateInfo tag, so the erased range runs from the opening
  // tag through the end of the closing one.
  bare.erase(bare.find("<StateInfo>"),
             bare.find("</StateInfo>") + 12 - bare.find("<StateInfo>"));
  const VeltraWilsonRitz_t b = readFrom<VeltraWilsonRitz_t>(bare, "/InputParams");
  const std::string bt = xmlText("InputParams", b);
  EXPECT_EQ(count(bt, "/InputParams/StateInfo"), 1);
  EXPECT_EQ(count(bt, "/InputParams/StateInfo/*"), 0);

  // More than four seed entries: the first four are the limbs.
  std::string five = kHeaderXml;
  // The new entry goes in last, after the four limbs, so limb 3 must still read 7 and not 9.
  five.insert(five.find("</Seed>"), "<elem>9</elem>");
  EXPECT_EQ(readFrom<VeltraWilsonRitz_t>(five, "/InputParams").seed.elem().elem().elem(3).elem(),
            7);
}

// The number is padded with zeros to three digits, and a longer one is written in full: 7 gives
// s_007 and 1234 gives s_1234.
TEST_F(EigenGroups, IndexedNames) {
  EXPECT_EQ(indexedName("s", 0), "s_000");
  EXPECT_EQ(indexedName("s", 7), "s_007");
  EXPECT_EQ(indexedName("s", 12), "s_012");
  EXPECT_EQ(indexedName("s", 123), "s_123");
  EXPECT_EQ(indexedName("s", 1234), "s_1234");
}

// writeSet leaves the pairs it wrote in vals and vecs, and the tests compare what they read with
// these. A second call replaces them, so compare before writing another set.
class EigenFiles : public Lattice4 {
 protected:
  // A set of n pairs under `stem`.
  VeltraWilsonRitz_t writeSet(const std::string& stem, int n, ZAM::ZAM_volfmt_t volfmt) {
    VeltraWilsonRitz_t h = readFrom<VeltraWilsonRitz_t>(kHeaderXml, "/InputParams");
    // The header's count must agree with the number of pairs generated below.
    h.ritz_params.Neig = n;
    h.eigen_io.eigen_file_stem = stem;
    h.eigen_io.eigen_volfmt = volfmt;
    vals.resize(n);
    vecs.resize(n);
    for (int i = 0; i < n; ++i) {
      // The signs alternate and the sizes grow: i = 0, 1, 2 give about 0.1, -0.2 and 0.3. Pairs
      // stored in the wrong order therefore show up in the comparison.
      vals[i] = ZAM::Real(0.1 * (i + 1) * (i % 2 ? -1 : 1) + 1e-17 * i);
      vecs[i] = randomFermion(400 + i);
    }
    // The 6.25 is the upper value that readEigen hands back in its hi argument.
    writeEigen(h, vals, vecs, ZAM::Real(6.25), ZAM::ZAM_SERIAL);
    return h;
  }
  multi1d<ZAM::Real> vals;
  multi1d<LatticeFermion> vecs;
};

TEST_F(EigenFiles, SetRoundTripsWithItsHeader) {
  for (ZAM::ZAM_volfmt_t volfmt : {ZAM::ZAM_SINGLEFILE, ZAM::ZAM_MULTIFILE}) {
    // The format's number is part of the stem, so the second pass does not overwrite the files of
    // the first.
    const std::string stem = fileStem(std::string("set") + std::to_string(int(volfmt)));
    const VeltraWilsonRitz_t h = writeSet(stem, 5, volfmt);
    VeltraWilsonRitz_t back;
    multi1d<ZAM::Real> l;
    multi1d<LatticeFermion> v;
    ZAM::Real hi;
    readEigen(back, l, v, hi, stem, 5, ZAM::ZAM_SERIAL);
    ASSERT_EQ(l.size(), 5);
    ASSERT_EQ(v.size(), 5);
    EXPECT_EQ(d(hi), 6.25);
    for (int i = 0; i < 5; ++i) {
      // Compared without a tolerance: the eigenvalues must come back exactly.
      EXPECT_EQ(d(l[i]), d(vals[i])) << i;
      EXPECT_TRUE(sameSites(v[i], vecs[i], ZAM::all)) << i;
    }
    EXPECT_EQ(xmlText("InputParams", back), xmlText("InputParams", h));
  }
  // One node looks for the files, set0_000 to set0_004, which shows that every pair has a file of
  // its own.
  if (ZAM::Layout::primaryNode()) {
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(std::ifstream(indexedName(fileStem("set0"), i)).good()) << i;
  }
}

// Fewer requested: that many, and the header says so; more requested:
// the stored number, with the message; none: nothing touched.
TEST_F(EigenFiles, RequestedCounts) {
  const std::string stem = fileStem("counts");
  writeSet(stem, 5, ZAM::ZAM_SINGLEFILE);
  VeltraWilsonRitz_t h;
  multi1d<ZAM::Real> l;
  multi1d<LatticeFermion> v;
  ZAM::Real hi;
  readEigen(h, l, v, hi, stem, 3, ZAM::ZAM_SERIAL);
  EXPECT_EQ(l.size(), 3);
  EXPECT_EQ(h.ritz_params.Neig, 3);
  // Index 2 is the last of the three pairs read.
  EXPECT_TRUE(sameSites(v[2], vecs[2], ZAM::all));

  // The same objects are used again, so l has to grow from 3 to 5 and Neig has to rise with it.
  const std::string out =
      statestest::coutOf([&] { readEigen(h, l, v, hi, stem, 8, ZAM::ZAM_SERIAL); });
  EXPECT_EQ(l.size(), 5);
  EXPECT_EQ(h.ritz_params.Neig, 5);
  if (statestest::primary()) {
    EXPECT_NE(out.find("Requested 8 eigenpairs but only 5 were computed. Will only read 5 pairs\n"),
              std::string::npos)
        << out;
  }

  // The size 2 and the value 3.5 differ from anything in the stored set, so a read that resized or
  // filled the array would be noticed.
  multi1d<ZAM::Real> untouched(2);
  untouched = ZAM::Real(3.5);
  readEigen(h, untouched, v, hi, stem, 0, ZAM::ZAM_SERIAL);
  EXPECT_EQ(untouched.size(), 2);
  EXPECT_EQ(d(untouched[1]), 3.5);
}

TEST_F(EigenFiles, OnePairWithItsNumber) {
  const std::string stem = fileStem("pair");
  writeSet(stem, 3, ZAM::ZAM_SINGLEFILE);
  ZAM::Real l;
  // Starts at -1, so the 2 expected below has to come from the file read.
  int index = -1;
  LatticeFermion v;
  ZAM::XMLReader file_xml;
  readEigenPair(l, index, v, indexedName(stem, 2), ZAM::ZAM_SERIAL, file_xml);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(d(l), d(vals[2]));
  EXPECT_TRUE(sameSites(v, vecs[2], ZAM::all));
  int n_file = 0;
  ZAM::read(file_xml, "/WilsonRitzEigen/Neig_file", n_file);
  // Each file counts only its own pair, although the set has three.
  EXPECT_EQ(n_file, 1);
}

// The predecessor layout: eigenvalues in stem.xml, each eigenvector a
// YONT fermion file (here a constant field, so the site order plays no
// part).
TEST_F(EigenFiles, PredecessorLayout) {
  const std::string stem = fileStem("yont");
  // Both low eigenvalues share one element, separated by a blank, and the upper value has its own.
  zam_test::makeFile(stem + ".xml",
                     "<?xml version=\"1.0\"?><Eigenvalues><lambda_lo>0.25 -0.5</lambda_lo>"
                     "<lambda_hi>7.5</lambda_hi></Eigenvalues>");
  for (int i = 0; i < 2; ++i) {
    std::string bytes;
    // The fields hold 1.5 and 2.5, so exchanged files would be seen.
    const double w = 1.5 + i;
    unsigned char b[8];
    std::memcpy(b, &w, 8);
    std::string big(8, '\0');
    // Reversing the bytes turns a little-endian double into the big-endian form of the file.
    for (int k = 0; k < 8; ++k) big[k] = static_cast<char>(b[7 - k]);
    // 24 reals per site are 4 spins times 3 colours times 2 parts. On 256 sites that makes 6144
    // reals, or 49152 bytes.
    for (int k = 0; k < 24 * ZAM::Layout::vol(); ++k) bytes += big;
    zam_test::makeFile(indexedName(stem, i), bytes);
  }
  multi1d<ZAM::Real> l;
  multi1d<LatticeFermion> v;
  ZAM::Real hi;
  readEigenYont(l, v, hi, 2, stem);
  ASSERT_EQ(l.size(), 2);
  EXPECT_EQ(d(l[0]), 0.25);
  EXPECT_EQ(d(l[1]), -0.5);
  EXPECT_EQ(d(hi), 7.5);
  ASSERT_EQ(v.size(), 2);
  EXPECT_EQ(linoptest::maxAbs(v[1]), 2.5);
  // The norm of a constant field is its value times the root of the number of reals: 1.5 times the
  // root of 6144, about 117.6. A missing or misread component would change it.
  EXPECT_NEAR(linoptest::norm(v[0]), 1.5 * std::sqrt(24.0 * ZAM::Layout::vol()), 1e-12);
}

}  // namespace
