// Lattice fields and one-value fields in XML, seeds and complex lists, and
// one-value fields on the primary-node text streams.
//
// Field values are a closed form of the global site number, so the field's
// XML can be compared byte for byte with a reference written site by site
// without any layout; that reference is the same on every process count,
// which is how the 1-, 2- and 4-process runs prove identical output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace ZAM;
using xml_test::outcome;
using veltra_test::sameOnEveryNode;

namespace {

// The layout is set up once, before the first test of this suite, because fields can only be sized
// and filled after the lattice is known. The tests outside the fixture handle one-value fields
// only.
class XmlFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // 4 * 2 * 2 * 4 gives 64 sites, the V in the node counts further down.
    zam_test::createLayout({4, 2, 2, 4});
  }
};

// Word k of the site value of site n: distinct, signed, and exact in
// decimal, so text and value correspond one to one.
double word(int n, int k) { return (n * 512 + k) * 0.25 * ((k % 2) ? -1.0 : 1.0); }

// The words fill the site value in memory order. The largest type here, the propagator, has 4 * 4
// * 3 * 3 * 2 = 288 words, fewer than the 512 set aside per site in word(), so no two sites share
// a magnitude.
template <class T>
T siteValue(int n) {
  static_assert(sizeof(T) % sizeof(double) == 0, "double site types only");
  double w[sizeof(T) / sizeof(double)];
  for (size_t k = 0; k < sizeof(T) / sizeof(double); ++k) w[k] = word(n, static_cast<int>(k));
  T x;
  // The bytes are copied straight into the object, so T must consist of nothing but consecutive
  // doubles; the static_assert above checks only that the size is a multiple of a double's.
  std::memcpy(static_cast<void*>(&x), w, sizeof(T));
  return x;
}

// The first coordinate runs fastest. On the 4 x 2 x 2 x 4 lattice the site (1,1,0,2) has the
// number 1 + 4 * (1 + 2 * (0 + 2 * 2)) = 37.
int lexicographic(const multi1d<int>& c) {
  const multi1d<int>& L = Layout::lattSize();
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

template <class T>
void fillField(OLattice<T>& f) {
  // Each node fills just its own sites. The local index i is turned into global coordinates first,
  // so a site's value does not depend on the node or the position where it is stored.
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    f.elem(i) = siteValue<T>(lexicographic(Layout::siteCoords(Layout::nodeNumber(), i)));
}

// The field's XML as the primary node has it (empty elsewhere).
template <class T>
std::string fieldText(const OLattice<T>& f) {
  // Every node has to call this, because the primary node's text contains sites that the other
  // nodes hold.
  XMLBufferWriter b;
  b << f;
  return b.printCurrentContext();
}

// The same text built without any layout: the sites in increasing number,
// each written from its closed-form value.
template <class T>
std::string referenceText() {
  XMLBufferWriter b;
  b.openTag("OLattice");
  for (int n = 0; n < Layout::vol(); ++n) {
    // The tag names, the site attribute and the nesting must repeat what the field output writes,
    // since the comparison is made on the bytes.
    XMLWriterAPI::AttributeList al;
    al.push_back(XMLWriterAPI::Attribute("site", n));
    b.openTag("elem", al);
    b << siteValue<T>(n);
    b.closeTag();
  }
  b.closeTag();
  return b.printCurrentContext();
}

// Here every node passes the whole text, while readerOnBuffer starts from a buffer that is filled
// on the primary node only.
std::unique_ptr<XMLReader> readerOnText(const std::string& text) {
  std::istringstream is(text);
  return std::unique_ptr<XMLReader>(new XMLReader(is));
}

std::unique_ptr<XMLReader> readerOnBuffer(const XMLBufferWriter& b) {
  return std::unique_ptr<XMLReader>(new XMLReader(b));
}

template <class T>
void expectFieldMatchesReference(const char* what) {
  OLattice<T> f;
  fillField(f);
  // Both texts are built before the branch on the primary node, so all nodes take part in writing
  // the field.
  const std::string got = fieldText(f);
  const std::string want = referenceText<T>();
  if (!Layout::primaryNode()) {
    EXPECT_EQ(got, "") << what;
    return;
  }
  // The texts are long, so only the place of the first difference and 80 bytes from there are
  // reported. If one text is the beginning of the other, `at` stops at the shorter length, which
  // substr still accepts.
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  EXPECT_TRUE(got == want) << what << ": first difference at byte " << at << " of "
                           << got.size() << "/" << want.size() << ": ..."
                           << got.substr(at, 80);
}

// ---- Whole fields -------------------------------------------------------------------------------

TEST_F(XmlFields, FieldTextIsTheSitesInGlobalOrderOnEveryNodeCount) {
  // The types cover the different nestings: a matrix alone, a vector of vectors, a matrix of
  // matrices, a 1x1 spin level and values without any index.
  expectFieldMatchesReference<site::ColorMatrix<double>>("LatticeColorMatrix");
  expectFieldMatchesReference<site::Fermion<double>>("LatticeFermion");
  expectFieldMatchesReference<site::Propagator<double>>("LatticePropagator");
  expectFieldMatchesReference<site::StaggeredPropagator<double>>("LatticeStaggeredPropagator");
  expectFieldMatchesReference<site::Real<double>>("LatticeReal");
  expectFieldMatchesReference<site::Complex<double>>("LatticeComplex");
}

TEST_F(XmlFields, FieldTextHasTheSiteLayouts) {
  LatticeColorMatrix u;
  fillField(u);
  LatticeFermion psi;
  fillField(psi);
  LatticePropagator prop;
  fillField(prop);
  LatticeStaggeredPropagator sprop;
  fillField(sprop);
  XMLBufferWriter b;
  b.openTag("fields");
  b.openTag("u");
  b << u;
  b.closeTag();
  b.openTag("psi");
  b << psi;
  b.closeTag();
  b.openTag("prop");
  b << prop;
  b.closeTag();
  b.openTag("sprop");
  b << sprop;
  b.closeTag();
  b.closeTag();

  if (Layout::primaryNode()) {
    // The first site of the colour-matrix field, entry (0,0) and (0,1).
    const std::string text = b.printCurrentContext();
    // Site 0 has the words 0, -0.25, 0.5 and so on, which are the re and im of entry (0,0) and the
    // re of (0,1). Two blanks stand before each attribute name.
    EXPECT_NE(text.find("\n  <u>\n    <OLattice>\n      <elem  site=\"0\">\n        <Matrix>\n"
                        "          <elem  row=\"0\"  col=\"0\">\n            <re>0</re>\n"
                        "            <im>-0.25</im>\n          </elem>\n"
                        "          <elem  row=\"0\"  col=\"1\">\n            <re>0.5</re>\n"),
              std::string::npos);
  }

  auto r = readerOnBuffer(b);
  const int V = Layout::vol();
  // XPath positions start at 1, so position() = @site + 1 holds for all V elements only if the
  // sites are in order. A fermion has 4 * 3 = 12 entries per site, a propagator 16 spin entries
  // with 9 colour entries each, 144 in all. The ninth colour entry being (2,2) fits columns
  // running fastest.
  struct Count {
    const char* xpath;
    int expected;
  } counts[] = {
      {"/fields/u/OLattice/elem", V},
      {"/fields/u/OLattice/elem[position() = @site + 1]", V},
      {"/fields/u/OLattice/elem/Matrix/elem[@row and @col]/re", 9 * V},
      {"/fields/psi/OLattice/elem/Vector/elem[@row]/Vector/elem[@row]/im", 12 * V},
      {"/fields/psi/OLattice/elem/Vector/elem[@col]", 0},
      {"/fields/prop/OLattice/elem[1]/Matrix/elem", 16},
      {"/fields/prop/OLattice/elem[1]/Matrix/elem/Matrix/elem", 144},
      {"/fields/prop/OLattice/elem[1]/Matrix/elem[@row=3 and @col=2]/Matrix/elem[9]"
       "[@row=2 and @col=2]",
       1},
      {"/fields/sprop/OLattice/elem[1]/Matrix/elem[@row=0 and @col=0]/Matrix/elem", 9},
      {"/fields/sprop/OLattice/elem[1]/Matrix/elem", 1},
  };
  for (const Count& c : counts) EXPECT_EQ(r->count(c.xpath), c.expected) << c.xpath;

  // A value deep inside: propagator site 5, spin (1,2), colour (2,0), im.
  // Word index: ((spin row * 4 + col) * 9 + colour row * 3 + col) * 2 + 1.
  double v = 0;
  r->get("/fields/prop/OLattice/elem[@site=5]/Matrix/elem[@row=1 and @col=2]/Matrix/"
         "elem[@row=2 and @col=0]/im",
         v);
  // The index works out as ((1 * 4 + 2) * 9 + 6) * 2 + 1 = 121, an odd word and so negative: -(5 *
  // 512 + 121) / 4 = -670.25.
  EXPECT_EQ(v, word(5, ((1 * 4 + 2) * 9 + 2 * 3 + 0) * 2 + 1));
}

// ---- One-value fields ------------------------------------------------------------------------------

template <class T>
std::string roundTrip(const char* what) {
  // The target is filled from site 0 and the source from site 7, so they differ before the read.
  // The comparison is on the raw bytes, which works because these values are exact in decimal and
  // lose nothing in the text.
  OScalar<T> x;
  x.elem() = siteValue<T>(7);
  XMLBufferWriter b;
  write(b, "value", x);
  auto r = readerOnBuffer(b);
  OScalar<T> back;
  back.elem() = siteValue<T>(0);
  read(*r, "/value", back);
  const bool same = std::memcmp(&back.elem(), &x.elem(), sizeof(T)) == 0;
  return std::string(what) + (same ? " same" : " differs");
}

TEST_F(XmlFields, OneValueFieldsRoundTrip) {
  // A braced list is evaluated from left to right, so every node performs the round trips in the
  // same order.
  const std::string got[] = {
      roundTrip<site::Real<double>>("Real"),
      roundTrip<site::Complex<double>>("Complex"),
      roundTrip<site::ColorMatrix<double>>("ColorMatrix"),
      roundTrip<site::ColorVector<double>>("ColorVector"),
      roundTrip<site::SpinMatrix<double>>("SpinMatrix"),
      roundTrip<site::SpinVector<double>>("SpinVector"),
      roundTrip<site::Fermion<double>>("Fermion"),
      roundTrip<site::Propagator<double>>("Propagator"),
      roundTrip<site::StaggeredFermion<double>>("StaggeredFermion"),
      roundTrip<site::StaggeredPropagator<double>>("StaggeredPropagator"),
  };
  // " same" is five characters long; a failed round trip ends in "ffers" instead.
  for (const std::string& g : got) EXPECT_EQ(g.substr(g.size() - 5), " same") << g;

  // The one-word types other than double, and their forms.
  Integer i = -12;
  // A single Boolean is written as the word true, whereas a list of them uses 1 and 0, as the test
  // of one-word arrays shows.
  Boolean t = true;
  RealF f = 0.1f;
  Real w = 0.5;
  XMLBufferWriter b;
  b.openTag("v");
  write(b, "i", i);
  write(b, "t", t);
  write(b, "f", f);
  write(b, "w_plaq", w);
  b.closeTag();
  if (Layout::primaryNode()) {
    EXPECT_EQ(b.printCurrentContext(),
              "\n<v>\n  <i>-12</i>\n  <t>true</t>\n  <f>0.1</f>\n  <w_plaq>0.5</w_plaq>\n</v>");
  }
  auto r = readerOnBuffer(b);
  // The targets start with values other than the written ones, so a read that did nothing would be
  // noticed.
  Integer i2 = 0;
  Boolean t2 = false;
  RealF f2 = 0.0f;
  Real w2 = 0.0;
  read(*r, "/v/i", i2);
  read(*r, "/v/t", t2);
  read(*r, "/v/f", f2);
  read(*r, "/v/w_plaq", w2);
  // Four elem() calls step through the nested levels of the type down to the plain number.
  EXPECT_EQ(i2.elem().elem().elem().elem(), -12);
  EXPECT_TRUE(toBool(t2));
  EXPECT_EQ(f2.elem().elem().elem().elem(), 0.1f);
  EXPECT_EQ(w2.elem().elem().elem().elem(), 0.5);
}

TEST_F(XmlFields, ComplexFormAndMatrixReadErrors) {
  Complex c;
  // Three elem() calls reach the complex number itself; a fourth would be needed only for types
  // with one word.
  c.elem().elem().elem() = RComplex<double>(1.5, -2);
  XMLBufferWriter b;
  write(b, "c", c);
  if (Layout::primaryNode()) {
    EXPECT_EQ(b.printCurrentContext(), "\n<c>\n  <re>1.5</re>\n  <im>-2</im>\n</c>");
  }

  // A colour matrix with an entry short, an entry twice, a word that is no
  // number: refused, and the target keeps its value.
  auto matrixDoc = [](int skip, int twice, bool badWord) {
    // An argument of -1 switches off `skip` or `twice`, as k never takes that value. badWord
    // affects entry 4, which is row 1, column 1.
    std::ostringstream os;
    os << "<m><Matrix>";
    for (int k = 0; k < 9; ++k) {
      if (k == skip) continue;
      // The doubled entry replaces its own successor: with twice = 8 the last entry is labelled 7,
      // so (2,1) appears twice, (2,2) is absent and the count is still 9. This gets past the count
      // check and reaches the lookup by row and column.
      const int e = (k == twice) ? k - 1 : k;
      os << "<elem row=\"" << e / 3 << "\" col=\"" << e % 3 << "\"><re>"
         << ((badWord && k == 4) ? "x" : "1") << "</re><im>2</im></elem>";
    }
    os << "</Matrix></m>";
    return os.str();
  };
  // For ten entries, substr(11) drops the 11 characters of "<m><Matrix>" so that they can be put
  // back with an extra <elem/> behind them. The row "no number" asks for a failure without fixing
  // its text.
  struct Case {
    const char* what;
    std::string doc;
    std::string expected;
  } cases[] = {
      {"eight entries", matrixDoc(8, -1, false),
       "S:Matrix /m/Matrix has 8 elem entries; a 3x3 matrix has exactly 9"},
      {"ten entries", "<m><Matrix><elem/>" + matrixDoc(-1, -1, false).substr(11),
       "S:Matrix /m/Matrix has 10 elem entries; a 3x3 matrix has exactly 9"},
      {"entry twice", matrixDoc(-1, 8, false),
       "S:XPath Query: /m/Matrix/elem[@row=2 and @col=1] Error: Failed to match real part of "
       "RComplex Object with self constructed path: /m/Matrix/elem[@row=2 and @col=1]/re"},
      {"no number", matrixDoc(-1, -1, true), "S:"},
      {"all fine", matrixDoc(-1, -1, false), "V:"},
  };
  for (const Case& k : cases) {
    auto r = readerOnText(k.doc);
    ColorMatrix got;
    // The target starts from site 1, whose entry (0,0) has the real part 512 * 0.25 = 128; no
    // document contains that number.
    got.elem() = siteValue<site::ColorMatrix<double>>(1);
    const std::string res = outcome([&] {
      read(*r, "/m", got);
      return std::string();
    });
    // Only the beginning is compared, over the length of the expected text, so longer messages
    // also match. A successful read yields just "V:", as the lambda returns an empty string.
    EXPECT_EQ(res.substr(0, k.expected.size()), k.expected) << k.what << ": " << res;
    EXPECT_TRUE(sameOnEveryNode(res)) << k.what;
    // In the "no number" case entry (0,0) is readable as 1 and still has to be 128 afterwards, so
    // entries must not be stored in the target before the whole matrix has been read.
    const double expected00 = (k.expected == "V:") ? 1.0 : word(1, 0);
    EXPECT_EQ(got.elem().elem().elem(0, 0).real(), expected00) << k.what;
  }
}

// ---- Lists of complex numbers ------------------------------------------------------------------

TEST_F(XmlFields, ComplexListsRoundTripAndNameTheFailedPart) {
  multi1d<Complex> a(3);
  // -i is an integer, so the first imaginary part is a plain 0 and is written as "0", not "-0".
  for (int i = 0; i < 3; ++i) a[i].elem().elem().elem() = RComplex<double>(i + 0.5, -i);
  XMLBufferWriter b;
  b.openTag("g");
  write(b, "boundary", a);
  write(b, "none", multi1d<Complex>());
  b.closeTag();
  if (Layout::primaryNode()) {
    const std::string text = b.printCurrentContext();
    EXPECT_NE(text.find("\n  <boundary>\n    <elem>\n      <re>0.5</re>\n      <im>0</im>\n"
                        "    </elem>\n    <elem>\n      <re>1.5</re>\n      <im>-1</im>\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  <none>\n  </none>"), std::string::npos);
  }
  auto r = readerOnBuffer(b);
  // The array starts with size 7 and must be resized to 3, then to 0 by the read of the empty list
  // below.
  multi1d<Complex> back(7);
  read(*r, "/g/boundary", back);
  ASSERT_EQ(back.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].elem().elem().elem().real(), i + 0.5);
    EXPECT_EQ(back[i].elem().elem().elem().imag(), -i);
  }
  read(*r, "/g/none", back);
  EXPECT_EQ(back.size(), 0);

  // Both documents fail in their second entry, which is index 1 in the text and elem[2] in the
  // query; only the part after this prefix differs.
  const std::string entry = "Failed to match element 1 of array with query elem[2]\n"
                            "Query returned error: ";
  struct Case {
    const char* doc;
    std::string expected;
  } cases[] = {
      {"<b><elem><re>1</re><im>2</im></elem><elem><re>3</re></elem></b>",
       entry +
           "XPath Query: elem[2] Error:Failed to match imaginary part of RComplex Object with "
           "self constructed path: elem[2]/im"},
      {"<b><elem><re>1</re><im>2</im></elem><elem><re>y</re><im>4</im></elem></b>",
       entry +
           "XPath Query: elem[2] Error: Failed to match real part of RComplex Object with self "
           "constructed path: elem[2]/re"},
  };
  for (const Case& c : cases) {
    auto rr = readerOnText(c.doc);
    multi1d<Complex> l;
    EXPECT_EQ(outcome([&] {
                read(*rr, "/b", l);
                return std::string();
              }),
              "S:" + c.expected);
    // Unlike a matrix, a list is not restored after a failure: it already has its new size, and
    // the entries before the failing one hold what was read.
    EXPECT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].elem().elem().elem().imag(), 2.0);
  }
}

// ---- Seeds ---------------------------------------------------------------------------------------------

std::string seedDoc(const std::string& elems) {
  return "<veltra><RNG><Seed>" + elems + "</Seed></RNG></veltra>";
}
// Limbs are counted from 0 here, while the error texts count elem from 1, so limb 3 is elem[4].
int limb(const Seed& s, int i) { return s.elem().elem().elem(i).elem(); }

TEST_F(XmlFields, SeedWriteThenReadGivesTheFourLimbs) {
  Seed eleven;
  // Assigning an integer puts it in limb 0 and clears the others, as the text below shows.
  eleven = 11;
  XMLBufferWriter e;
  write(e, "RNG", eleven);
  if (Layout::primaryNode()) {
    EXPECT_EQ(e.printCurrentContext(),
              "\n<RNG>\n  <Seed>\n    <elem>11</elem>\n    <elem>0</elem>\n    <elem>0</elem>\n"
              "    <elem>0</elem>\n  </Seed>\n</RNG>");
  }

  Seed s;
  s = 11;
  // Limbs 1 and 3 get the largest values allowed for them. They differ from each other and from
  // limbs 0 and 2, so limbs written or read in the wrong order would show up.
  s.elem().elem().elem(1).elem() = 4095;
  s.elem().elem().elem(3).elem() = 2047;
  XMLBufferWriter out;
  write(out, "RNG", s);
  auto r = readerOnBuffer(out);
  EXPECT_EQ(r->count("/RNG/Seed/elem"), 4);
  Seed back;
  back = 1;
  read(*r, "/RNG", back);
  EXPECT_EQ(limb(back, 0), 11);
  EXPECT_EQ(limb(back, 1), 4095);
  EXPECT_EQ(limb(back, 2), 0);
  EXPECT_EQ(limb(back, 3), 2047);
  EXPECT_TRUE(sameOnEveryNode(limb(back, 1)));
}

TEST_F(XmlFields, BadSeedsAreInputErrorsThatNameTheElement) {
  // The rows cover the count of entries, the range of a limb, a seed of four zeros and a word that
  // is no number. The last limb has the smaller range: 2048 is refused there, while limb 1 took
  // 4095 in the test above.
  struct Case {
    const char* elems;
    const char* message;
  } cases[] = {
      {"<elem>1</elem><elem>2</elem><elem>3</elem>",
       "Seed /veltra/RNG/Seed has 3 elem entries; a seed has exactly 4"},
      {"", "has 0 elem entries"},
      {"<elem>1</elem><elem>2</elem><elem>3</elem><elem>4</elem><elem>5</elem>",
       "has 5 elem entries"},
      {"<elem>4096</elem><elem>0</elem><elem>0</elem><elem>0</elem>",
       "Seed /veltra/RNG/Seed: elem[1] = 4096 lies outside 0..4095"},
      {"<elem>1</elem><elem>0</elem><elem>0</elem><elem>2048</elem>",
       "elem[4] = 2048 lies outside 0..2047"},
      {"<elem>1</elem><elem>-1</elem><elem>0</elem><elem>0</elem>", "elem[2] = -1 lies outside"},
      {"<elem>0</elem><elem>0</elem><elem>0</elem><elem>0</elem>",
       "Seed /veltra/RNG/Seed: all four limbs are 0 (a zero seed draws only zeros)"},
      {"<elem>1</elem><elem>x</elem><elem>0</elem><elem>0</elem>",
       "Failed to match element 1 of array with query elem[2]\nQuery returned error: "},
  };
  for (const Case& c : cases) {
    auto r = readerOnText(seedDoc(c.elems));
    Seed s;
    // 7 appears in no document, so finding it in limb 0 afterwards shows that nothing was stored
    // before the refusal.
    s = 7;
    const std::string got = outcome([&] {
      read(*r, "/veltra/RNG", s);
      return std::string("read");
    });
    // The table holds only the telling part of each message, searched for anywhere in the text.
    // rfind with position 0 then checks that the text begins with "S:", so a seed accepted by
    // mistake, which gives "V:read", fails.
    EXPECT_NE(got.find(c.message), std::string::npos) << c.elems << " -> " << got;
    EXPECT_EQ(got.rfind("S:", 0), 0u) << got;
    EXPECT_EQ(limb(s, 0), 7) << "a refused seed leaves the target unchanged";
  }
}

// ---- Arrays of one-word one-values and stream extraction ------------------------------------------

template <typename T>
multi1d<T> arrayOf(std::initializer_list<T> v) {
  // The braced numbers are converted to T before they arrive here, so plain literals can be given
  // for Real or Boolean lists.
  multi1d<T> a(static_cast<int>(v.size()));
  int i = 0;
  for (const T& x : v) a[i++] = x;
  return a;
}

// Lists of these one-word types use the same form as arrays of plain numbers, not one elem per
// entry as complex lists do, and with the same digits: 15 for Real and 7 for RealF.
TEST_F(XmlFields, OneWordArraysAreBlankSeparatedValues) {
  XMLBufferWriter b;
  b.openTag("a");
  write(b, "r", arrayOf<Real>({0.1, 1e-20, 3.0, 1.0 / 3}));
  write(b, "f", arrayOf<RealF>({0.1f, 4.0f}));
  write(b, "i", arrayOf<Integer>({4, 4, 4, 8}));
  write(b, "t", arrayOf<Boolean>({true, false}));
  write(b, "e", multi1d<Real>());
  b.closeTag();
  if (Layout::primaryNode()) {
    EXPECT_EQ(b.printCurrentContext(),
              "\n<a>\n  <r>0.1 1e-20 3 0.333333333333333</r>\n  <f>0.1 4</f>\n"
              "  <i>4 4 4 8</i>\n  <t>1 0</t>\n  <e></e>\n</a>");
  }
  auto r = readerOnBuffer(b);
  multi1d<Real> rr;
  multi1d<RealF> ff;
  multi1d<Integer> ii;
  // The size 5 must become 2 on reading.
  multi1d<Boolean> tt(5);
  read(*r, "/a/r", rr);
  read(*r, "/a/f", ff);
  read(*r, "/a/i", ii);
  read(*r, "/a/t", tt);
  ASSERT_EQ(rr.size(), 4);
  EXPECT_EQ(rr[1].elem().elem().elem().elem(), 1e-20);
  EXPECT_EQ(rr[3].elem().elem().elem().elem(), 0.333333333333333);
  ASSERT_EQ(ff.size(), 2);
  EXPECT_EQ(ff[0].elem().elem().elem().elem(), 0.1f);
  ASSERT_EQ(ii.size(), 4);
  EXPECT_EQ(ii[3].elem().elem().elem().elem(), 8);
  ASSERT_EQ(tt.size(), 2);
  EXPECT_TRUE(toBool(tt[0]));
  EXPECT_FALSE(toBool(tt[1]));

  // "true" is accepted for a single Boolean but refused in a list, where only 1 and 0 count. The
  // second read uses the same reader, so the first failure must leave it usable.
  auto bad = readerOnText("<a><t>true false</t><i>1 2 x</i></a>");
  EXPECT_EQ(outcome([&] {
              read(*bad, "/a/t", tt);
              return std::string();
            }),
            "S:Error in reading array /a/t\n");
  EXPECT_EQ(tt.size(), 2) << "a refused array keeps its contents";
  EXPECT_EQ(outcome([&] {
              read(*bad, "/a/i", ii);
              return std::string();
            }),
            "S:Error in reading array /a/i\n");
}

TEST(OneValueExtraction, ReadsTheWordWithTheStreamsSettings) {
  // boolalpha is not set on the stream, so 1 and 0 are the words that extract as true and false.
  std::istringstream ones("1 0");
  Boolean t = false, u = true;
  ones >> t >> u;
  EXPECT_TRUE(toBool(t));
  EXPECT_FALSE(toBool(u));

  std::istringstream twelve(" 12 rest");
  Integer i = 0;
  twelve >> i;
  EXPECT_EQ(i.elem().elem().elem().elem(), 12);
  // Extraction skips the leading blank and takes "12"; the blank before "rest" must still be there
  // for the next read.
  EXPECT_EQ(twelve.get(), ' ') << "the stream stops just after the digits";

  std::istringstream reals("2.5e3 0.25");
  Real r = 0.0;
  RealF f = 0.0f;
  reals >> r >> f;
  EXPECT_EQ(r.elem().elem().elem().elem(), 2500.0);
  EXPECT_EQ(f.elem().elem().elem().elem(), 0.25f);
}

// ---- One-value fields on ZARIR::cout -------------------------------------------------------------

template <typename F>
std::string captureCout(F&& f) {
  // The second init has to run before `out` goes out of scope, since ZARIR::cout would otherwise
  // keep pointing at a destroyed stream.
  std::ostringstream out;
  ZARIR::cout.init(&out);
  f();
  ZARIR::cout.init(&std::cout);
  return out.str();
}

TEST(OneValuePrinting, RealComplexSeedAndExpressionsOnThePrimaryNode) {
  Real a = 2.0, b = 8.0, c = 4.0, third = 1.0 / 3;
  RealF tenth = 0.1f;
  Integer i = -3;
  Boolean t = true;
  Complex z;
  z.elem().elem().elem() = RComplex<double>(1.5, -2);
  Seed s;
  s = 11;
  const std::string got = captureCout([&] {
    // No line end is written after s, yet the expected text has one behind "11 0 0 0": printing a
    // seed ends its own line. The Boolean appears as 1 here, not as a word.
    ZARIR::cout << third << "|" << tenth << "|" << i << "|" << t << "|" << z << "|" << s;
    // The operands are unevaluated results of arithmetic and sqrt, printed without being stored in
    // a Real first. With a = 2, b = 8 and c = 4, (a + b) / c is 2.5 and sqrt(a / b) is 0.5.
    ZARIR::cout << sqrt(a) << "|" << sqrt(a) / sqrt(b) << "|" << a + b << "|" << (a + b) / c
                << "|" << a - b << "|" << a / b << "|" << sqrt(a / b) << std::endl;
  });
  if (!Layout::primaryNode()) {
    EXPECT_EQ(got, "");
    return;
  }
  std::ostringstream want;
  // The reference uses 15 digits because that is how ZARIR::cout prints a Real; with the default
  // of 6 digits the square root of 2 would not match.
  want.precision(15);
  want << "0.333333333333333|0.1|-3|1|( 1.5 , -2 )|11 0 0 0\n"
       << std::sqrt(2.0) << "|" << std::sqrt(2.0) / std::sqrt(8.0) << "|10|2.5|-6|0.25|0.5\n";
  EXPECT_EQ(got, want.str());
}

}  // namespace
