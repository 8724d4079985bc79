// The spin insertions and their two factories on a 4^3 x 8 lattice, on 1
// and 2 processes: the products against dense gamma matrices, the
// identities of NONE and gamma 0, the keys of each factory and the
// registration.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "core/handle.h"
#include "hadron_test_util.h"
#include "meas/hadron/no_spin_insertion.h"
#include "meas/hadron/simple_spin_insertion_w.h"
#include "meas/hadron/spin_insertion.h"
#include "meas/hadron/spin_insertion_aggregate.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using hadrontest::Cd;
using hadrontest::Dense;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

class SpinInsertions : public ::testing::Test, public linoptest::Lattice {
 protected:
  // Runs before the body of each test so that make finds its keys; repeated calls in one process
  // have to be harmless.
  SpinInsertions() { Veltra::SpinInsertionEnv::registerAll(); }
};

template <class Factory>
auto make(const std::string& key, const std::string& body) {
  // The root tag must match the path given to createObject below. The body is inserted as raw XML
  // beside the type, and the NONE insertions pass an empty one.
  std::istringstream is("<SinkSpinInsertion><SpinInsertionType>" + key +
                        "</SpinInsertionType>" + body + "</SinkSpinInsertion>");
  ZAM::XMLReader xml(is);
  // decltype does not evaluate its operand, so no insertion is built here; only the factory's
  // return type is read and its pointer removed. That lets one template serve both the propagator
  // and the fermion factory.
  typedef typename std::remove_pointer<decltype(Factory::Instance().createObject(
      key, xml, std::string()))>::type Product;
  // Callers apply the insertion through this temporary Handle, which lives until the end of their
  // full expression and so outlasts the call.
  return Veltra::Handle<Product>(Factory::Instance().createObject(key, xml, "/SinkSpinInsertion"));
}

std::string gamma(int n) { return "<gamma>" + std::to_string(n) + "</gamma>"; }

Cd at(const LatticePropagator& q, int i, int s, int t, int a, int b) {
  return fermacttest::entry(q, i, s, t, a, b);
}
Cd at(const LatticeFermion& f, int i, int s, int a) {
  const auto& z = f.elem(i).elem(s).elem(a);
  return Cd(z.real(), z.imag());
}

TEST_F(SpinInsertions, GammaInsertionsMultiplyTheirSpinIndex) {
  const LatticePropagator q = hadrontest::randomProp(81);
  const LatticeFermion psi = gaugetest::randomField<LatticeFermion>(82);
  for (int n = 0; n < 16; ++n) {
    const Dense G = hadrontest::gammaDense(n);
    const LatticePropagator left =
        (*make<Veltra::ThePropSpinInsertionFactory>("LEFT_GAMMA_INSERTION", gamma(n)))(q);
    const LatticePropagator right =
        (*make<Veltra::ThePropSpinInsertionFactory>("RIGHT_GAMMA_INSERTION", gamma(n)))(q);
    const LatticeFermion f =
        (*make<Veltra::TheFermSpinInsertionFactory>("GAMMA_INSERTION", gamma(n)))(psi);
    const double worst = gaugetest::maxOverSites([&](int i) {
      double m = 0;
      for (int s = 0; s < 4; ++s)
        for (int a = 0; a < 3; ++a) {
          // The fermion has no source spin or colour, so its check stays outside the loops over t
          // and b.
          Cd fw = 0;
          for (int r = 0; r < 4; ++r) fw += G[s][r] * at(psi, i, r, a);
          m = std::max(m, std::abs(at(f, i, s, a) - fw));
          for (int t = 0; t < 4; ++t)
            for (int b = 0; b < 3; ++b) {
              Cd l = 0, rr = 0;
              for (int r = 0; r < 4; ++r) {
                // The left insertion sums over the first spin index of q against G's column, the
                // right one over the second against G's row.
                l += G[s][r] * at(q, i, r, t, a, b);
                rr += at(q, i, s, r, a, b) * G[r][t];
              }
              m = std::max(m, std::abs(at(left, i, s, t, a, b) - l));
              m = std::max(m, std::abs(at(right, i, s, t, a, b) - rr));
            }
        }
      return m;
    });
    // Exact, with no tolerance: the insertion may move, negate or swap real and imaginary parts,
    // but must not round. Zeros of opposite sign still compare equal here, unlike in a comparison
    // of bits.
    EXPECT_EQ(worst, 0.0) << "gamma " << n;
  }
  // The argument is left as it was.
  EXPECT_TRUE(gaugetest::sameBitsField(q, hadrontest::randomProp(81)));
}

TEST_F(SpinInsertions, NoneAndGammaZeroGiveTheArgumentInAFieldOfTheirOwn) {
  const LatticePropagator q = hadrontest::randomProp(83);
  const LatticeFermion psi = gaugetest::randomField<LatticeFermion>(84);
  LatticePropagator none = (*make<Veltra::ThePropSpinInsertionFactory>("NONE", ""))(q);
  LatticeFermion fnone = (*make<Veltra::TheFermSpinInsertionFactory>("NONE", ""))(psi);
  EXPECT_TRUE(gaugetest::sameBitsField(none, q));
  EXPECT_TRUE(gaugetest::sameBitsField(fnone, psi));
  // Overwriting the result must not reach the argument, which is then compared with a field
  // regenerated from the same seed. A result sharing q's storage would fail, and this write is why
  // none is not const.
  none = ZAM::zero;
  EXPECT_TRUE(gaugetest::sameBitsField(q, hadrontest::randomProp(83)));
  for (const char* key : {"LEFT_GAMMA_INSERTION", "RIGHT_GAMMA_INSERTION"})
    EXPECT_TRUE(gaugetest::sameBitsField(
        (*make<Veltra::ThePropSpinInsertionFactory>(key, gamma(0)))(q), q))
        << key;
  EXPECT_TRUE(gaugetest::sameBitsField(
      (*make<Veltra::TheFermSpinInsertionFactory>("GAMMA_INSERTION", gamma(0)))(psi), psi));
}

TEST_F(SpinInsertions, EachFactoryHoldsItsOwnKeysOnce) {
  EXPECT_EQ(Veltra::ThePropSpinInsertionFactory::Instance().keys(),
            (std::vector<std::string>{"LEFT_GAMMA_INSERTION", "NONE", "RIGHT_GAMMA_INSERTION"}));
  EXPECT_EQ(Veltra::TheFermSpinInsertionFactory::Instance().keys(),
            (std::vector<std::string>{"GAMMA_INSERTION", "NONE"}));
  // The fixture has already registered everything, so these are repeats: they must still report
  // success, and the size check below would catch a doubled key.
  EXPECT_TRUE(Veltra::SpinInsertionEnv::registerAll());
  EXPECT_TRUE(Veltra::NoSpinInsertionEnv::registerAll());
  EXPECT_TRUE(Veltra::SimpleSpinInsertionEnv::registerAll());
  EXPECT_EQ(Veltra::TheFermSpinInsertionFactory::Instance().keys().size(), 2u);
  std::string thrown;
  ::testing::internal::CaptureStderr();
  // The key exists, but only in the other factory. If nothing is thrown, the string stays empty
  // and the comparison below fails.
  try {
    make<Veltra::TheFermSpinInsertionFactory>("LEFT_GAMMA_INSERTION", gamma(1));
  } catch (const std::string& e) {
    thrown = e;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = LEFT_GAMMA_INSERTION\n");
  // The key listing on stderr is compared on the primary process only, the thrown text on every
  // process.
  if (statestest::primary()) {
    EXPECT_EQ(err, "Couldnt find key LEFT_GAMMA_INSERTION in the map: \nAvailable Keys are : \n"
                   "GAMMA_INSERTION\nNONE\n");
  }
  // Cleared so that a missing throw shows up as an empty string, not as the first message. The
  // second capture's text is discarded but still has to be fetched, since that ends the
  // redirection.
  thrown.clear();
  ::testing::internal::CaptureStderr();
  try {
    make<Veltra::ThePropSpinInsertionFactory>("GAMMA_INSERTION", gamma(1));
  } catch (const std::string& e) {
    thrown = e;
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = GAMMA_INSERTION\n");
}

TEST_F(SpinInsertions, GammaRecordReadsAndWritesItsIndex) {
  std::istringstream is("<g><gamma>9</gamma></g>");
  ZAM::XMLReader xml(is);
  Veltra::SimpleSpinInsertionEnv::Params p;
  Veltra::SimpleSpinInsertionEnv::read(xml, "/g", p);
  EXPECT_EQ(p.gamma, 9);
  ZAM::XMLBufferWriter w;
  // The two records are siblings and need an enclosing element, which pop closes before the text
  // is read.
  ZAM::push(w, "root");
  Veltra::SimpleSpinInsertionEnv::write(w, "SinkSpinInsertion", p);
  Veltra::NoSpinInsertionEnv::write(w, "SourceSpinInsertion", Veltra::NoSpinInsertionEnv::Params());
  ZAM::pop(w);
  if (statestest::primary()) {
    // Stripping whitespace makes the comparison independent of indentation. The gamma record
    // writes only its index, whereas the NONE record writes its type.
    EXPECT_EQ(std::regex_replace(w.printCurrentContext(), std::regex("\\s"), ""),
              "<root><SinkSpinInsertion><gamma>9</gamma></SinkSpinInsertion>"
              "<SourceSpinInsertion><SpinInsertionType>NONE</SpinInsertionType>"
              "</SourceSpinInsertion></root>");
  }
}

}  // namespace
