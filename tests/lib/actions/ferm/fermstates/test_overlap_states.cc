// The overlap and eigenvector fermion states on a 4^4 lattice, on 1 and 4
// processes: the links the BC changed (the caller's unchanged), the
// interval forms and their refusals, the eigenpair forms with their deep
// copies, the description form in interval mode and in load mode (exact
// eigenpairs of gamma5 stored in a file set give residuals 0), and the
// eigenvector state's lookups in the named-object map.
#include <gtest/gtest.h>

#include <string>

#include "actions/ferm/fermstates/eigen_state.h"
#include "actions/ferm/fermstates/overlap_state.h"
#include "core/named_objmap.h"
#include "io/eigen_io.h"
#include "reference_dslash_test_util.h"

using namespace Veltra;
using linoptest::randomFermion;
using linoptest::sameSites;
using statestest::Gauge;
using ZAM::LatticeFermion;
using ZAM::multi1d;

namespace {

// Turns a lattice real into a plain double, so the checks below can compare it exactly with a
// literal.
double d(const ZAM::Real& r) { return gaugetest::toDouble(r); }

// H psi = gamma5 psi: hermitian, with the chiral fields as exact
// eigenvectors of eigenvalue +1 and -1.
class Gamma5Op : public LinearOperator<LatticeFermion> {
 public:
  // The PlusMinus argument is ignored because gamma5 is its own adjoint, so both signs ask for the
  // same product.
  void operator()(LatticeFermion& chi, const LatticeFermion& psi, PlusMinus) const override {
    chi = ZAM::GammaConst<ZAM::Ns, 15>() * psi;
  }
  // The product is taken on the whole lattice, not on one checkerboard.
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
};

// The lattice, made before the fixture's fields.
struct Lattice4 {
  Lattice4() { gaugetest::ensureLayout(4, 4, 4, 4); }
};

class States : public ::testing::Test, public Lattice4 {
 protected:
  // The -1 makes direction 3 antiperiodic, so the BC really changes the links; with four 1s the
  // check that a state's links differ from u would fail.
  Handle<WilsonTypeFermBC> bc = linoptest::simpleBC(1, 1, 1, -1);
  Gauge u = statestest::randomGauge(77);
  // The links the BC gives.
  Gauge modified() const {
    // The expected links come from the simple state under the same BC. They are returned by value,
    // since s ends with this call.
    SimpleFermState<LatticeFermion> s(bc, u);
    return s.getLinks();
  }
  // Runs f and returns the string it throws. An exception of another type passes through, and a
  // call that throws nothing yields a text that matches no expected message, so a missing refusal
  // shows up as a failed comparison.
  static std::string thrown(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::string& e) {
      return e;
    }
    return "(nothing thrown)";
  }
};

TEST_F(States, OverlapIntervalForms) {
  const Gauge before = u;
  OverlapConnectState s(bc, u);
  EXPECT_EQ(s.getEigVal().size(), 0);
  EXPECT_EQ(s.getEigVec().size(), 0);
  EXPECT_EQ(d(s.getEigValMax()), 0.0);
  EXPECT_EQ(d(s.getApproxMin()), 0.0);
  EXPECT_EQ(d(s.getApproxMax()), 8.0);
  EXPECT_TRUE(statestest::sameBits(s.getLinks(), modified()));
  EXPECT_FALSE(statestest::sameBits(s.getLinks(), u));
  EXPECT_TRUE(statestest::sameBits(u, before));

  // A single number sets the lower bound; the upper one stays at its default of 8.
  OverlapConnectState s2(bc, u, ZAM::Real(0.05));
  EXPECT_EQ(d(s2.getApproxMin()), 0.05);
  EXPECT_EQ(d(s2.getApproxMax()), 8.0);
  // Equal bounds are accepted, whereas 0.4 under 0.5 is refused below.
  OverlapConnectState s3(bc, u, ZAM::Real(0.3), ZAM::Real(0.3));
  EXPECT_EQ(d(s3.getApproxMax()), 0.3);

  const std::string neg = "OverlapConnectState::createState: approxMin_ has to be positive\n";
  const std::string order =
      "OverlapConnectState::createState: approxMax_ has to be larger than approxMin_\n";
  EXPECT_EQ(thrown([&] { OverlapConnectState(bc, u, ZAM::Real(-0.1)); }), neg);
  // Ordered comparisons with NaN are false, so a plain test for "less than zero" would let it
  // through; it has to be refused with the same message as -0.1.
  EXPECT_EQ(thrown([&] { OverlapConnectState(bc, u, ZAM::Real(std::nan(""))); }), neg);
  EXPECT_EQ(thrown([&] { OverlapConnectState(bc, u, ZAM::Real(0.5), ZAM::Real(0.4)); }), order);
}

TEST_F(States, OverlapEigenpairForms) {
  multi1d<ZAM::Real> vals(3);
  vals[0] = -0.2;
  vals[1] = 0.3;
  vals[2] = -0.5;
  multi1d<LatticeFermion> vecs(3);
  // Random vectors are enough here: this form gets no operator to check the pairs against, it only
  // stores them.
  for (int i = 0; i < 3; ++i) vecs[i] = randomFermion(500 + i);
  const LatticeFermion kept = vecs[1];

  OverlapConnectState s(bc, u, vals, vecs, ZAM::Real(4.0));
  // The lower bound comes from the eigenvalues by magnitude: -0.5 gives 0.5, although it is the
  // smallest of the three by sign. The 4.0 passed in becomes both the upper bound and the largest
  // eigenvalue.
  EXPECT_EQ(d(s.getApproxMin()), 0.5);
  EXPECT_EQ(d(s.getApproxMax()), 4.0);
  EXPECT_EQ(d(s.getEigValMax()), 4.0);
  EXPECT_TRUE(statestest::sameBits(s.getLinks(), modified()));
  // Deep copies: changing the caller's arrays leaves the state alone.
  vecs[1] = randomFermion(600);
  vals[1] = 9.0;
  EXPECT_TRUE(sameSites(s.getEigVec()[1], kept, ZAM::all));
  EXPECT_EQ(d(s.getEigVal()[1]), 0.3);

  // Any interval is taken.
  OverlapConnectState t(bc, u, vals, vecs, ZAM::Real(4.0), ZAM::Real(-1.0), ZAM::Real(-2.0));
  // An interval from -1 to -2 is negative and reversed, which the interval forms refuse; next to
  // eigenpairs its lower bound is kept as given.
  EXPECT_EQ(d(t.getApproxMin()), -1.0);

  // With no values and two vectors the counts differ as well, so the message expected here also
  // shows that the empty case is reported ahead of the mismatch.
  const multi1d<ZAM::Real> none;
  multi1d<LatticeFermion> two(2);
  EXPECT_EQ(thrown([&] { OverlapConnectState(bc, u, none, two, ZAM::Real(1.0)); }),
            "Attempt to createState with 0 e-values and no approxMin\n");
  EXPECT_EQ(thrown([&] { OverlapConnectState(bc, u, vals, two, ZAM::Real(1.0)); }),
            "Attempt to createState with no of low eigenvalues != no of low eigenvectors\n");
}

TEST_F(States, OverlapDescriptionForms) {
  const Gamma5Op H;
  auto interval = statestest::xmlOf("<StateInfo><ApproxMin>0.25</ApproxMin></StateInfo>");
  OverlapConnectState s(bc, u, *interval, "/StateInfo", H);
  EXPECT_EQ(d(s.getApproxMin()), 0.25);
  EXPECT_EQ(d(s.getApproxMax()), 8.0);
  // With neither bound given, the description falls back to 0 and 8, like the constructor without
  // numbers.
  auto none = statestest::xmlOf("<StateInfo/>");
  OverlapConnectState s0(bc, u, *none, "/StateInfo", H);
  EXPECT_EQ(d(s0.getApproxMin()), 0.0);
  EXPECT_EQ(d(s0.getApproxMax()), 8.0);
  auto negative = statestest::xmlOf("<StateInfo><ApproxMin>-1</ApproxMin></StateInfo>");
  EXPECT_EQ(thrown([&] { OverlapConnectState(bc, u, *negative, "/StateInfo", H); }),
            "OverlapConnectState::createState: approxMin_ has to be positive\n");

  // Load mode: chiral unit vectors, exact eigenvectors of gamma5.
  const std::string stem = "ovstate_np" + std::to_string(ZAM::Layout::numNodes());
  VeltraWilsonRitz_t h;
  h.version = 1;
  h.fermact = "<FermionAction><FermAct>WILSON</FermAct></FermionAction>";
  h.state_info = "<StateInfo/>";
  h.nrow = ZAM::Layout::lattSize();
  h.seed = 11;
  h.ritz_params.Neig = 2;
  h.cfg.cfg_type = CFG_TYPE_UNIT;
  // The stem ends in the number of processes, so runs on 1 and on 4 processes write different
  // files.
  h.eigen_io.eigen_file_stem = stem;
  multi1d<ZAM::Real> vals(2);
  vals[0] = 1.0;
  vals[1] = -1.0;
  multi1d<LatticeFermion> vecs(2);
  // The order must follow vals: the plus projection belongs to +1, the minus projection to -1.
  // Swapped, the residuals would not vanish.
  vecs[0] = ZAM::chiralProjectPlus(randomFermion(700));
  vecs[1] = ZAM::chiralProjectMinus(randomFermion(701));
  for (int i = 0; i < 2; ++i) vecs[i] *= ZAM::Real(1.0 / linoptest::norm(vecs[i]));
  // The 3.0 is stored beside the pairs and comes back on loading as the upper bound and the
  // largest eigenvalue.
  writeEigen(h, vals, vecs, ZAM::Real(3.0), ZAM::ZAM_SERIAL);

  auto load = statestest::xmlOf("<StateInfo><NWilsVec>2</NWilsVec><Eig><eigen_file_stem>" + stem +
                                "</eigen_file_stem><eigen_volfmt>SINGLEFILE</eigen_volfmt>"
                                "</Eig></StateInfo>");
  // Held by pointer because the state is built inside the lambda that captures its output, yet is
  // examined afterwards.
  std::unique_ptr<OverlapConnectState> ls;
  const std::string out = statestest::coutOf(
      [&] { ls.reset(new OverlapConnectState(bc, u, *load, "/StateInfo", H)); });
  // Fatal on a wrong size, because the next lines index the arrays.
  ASSERT_EQ(ls->getEigVal().size(), 2);
  EXPECT_EQ(d(ls->getEigVal()[1]), -1.0);
  EXPECT_TRUE(sameSites(ls->getEigVec()[0], vecs[0], ZAM::all));
  // Both eigenvalues, 1 and -1, have magnitude 1, which becomes the lower bound.
  EXPECT_EQ(d(ls->getApproxMin()), 1.0);
  EXPECT_EQ(d(ls->getApproxMax()), 3.0);
  EXPECT_EQ(d(ls->getEigValMax()), 3.0);
  if (statestest::primary()) {
    EXPECT_NE(out.find("createOverlapState: \nlambda_lo[0]= 1\nlambda_lo[1]= -1\n|lambda_high|= 3\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Eigenpair 0 Resid Norm = 0 Resid Rel Norm = 0\n"), std::string::npos);
    EXPECT_NE(out.find("Eigenpair 1 Resid Norm = 0 Resid Rel Norm = 0\n"), std::string::npos);
  }
}

TEST_F(States, EigenStateLooksPairsUpInTheMap) {
  const std::string out = statestest::coutOf([&] {
    EigenConnectState s(bc, u);
    EXPECT_EQ(s.getNEig(), 0);
    EXPECT_EQ(s.getEigVal().size(), 0);
    EXPECT_EQ(s.getEigVec().size(), 0);
    EXPECT_TRUE(statestest::sameBits(s.getLinks(), modified()));
  });
  if (statestest::primary()) {
    // The whole output is compared, so the getters called inside the lambda must print nothing.
    EXPECT_EQ(out, "Calling EigenConnectState constructor with no IDs\n");
  }

  NamedObjectMap& map = TheNamedObjMap::Instance();
  const std::string id = "eigstate_pairs";
  map.create<EigenInfo>(id);
  EigenInfo& info = map.getData<EigenInfo>(id);
  info.getEvalues().resize(12);
  info.getEvectors().resize(12);
  for (int i = 0; i < 12; ++i) info.getEvalues()[i] = 0.1 * i;

  // Counted before the state exists: the three extra handles are then the state's own, a and b.
  const int before = bc.count();
  EigenConnectState s(bc, u, id);
  EXPECT_EQ(s.getNEig(), 12);
  // The map's own arrays, not copies.
  EXPECT_EQ(&s.getEigVal(), &info.getEvalues());
  EXPECT_EQ(&s.getEigVec(), &info.getEvectors());
  EXPECT_EQ(s.getEigenInfoId(), id);
  {
    Handle<WilsonTypeFermBC> a = s.getFermBC(), b = s.getFermBC();
    EXPECT_EQ(bc.count(), before + 3);
  }
  // A replaced object is seen by the next lookup; an erased one fails it.
  map.erase(id);
  // The reference info belonged to the erased entry, so the new object is fetched by name. Its 3
  // values, against 12 before, show which object the state finds.
  map.create<EigenInfo>(id);
  map.getData<EigenInfo>(id).getEvalues().resize(3);
  EXPECT_EQ(s.getEigVal().size(), 3);
  map.erase(id);
  EXPECT_EQ(thrown([&] { s.getEigVal(); }), "NamedObjectMap::get : unknown id = " + id + "\n");
  // The constructor looks the id up too, so an unknown one fails at once and not at the first
  // getter.
  EXPECT_EQ(thrown([&] { EigenConnectState(bc, u, "no_such_pairs"); }),
            "NamedObjectMap::get : unknown id = no_such_pairs\n");
  map.create<LatticeFermion>("eigstate_not_pairs");
  // An entry of another type raises std::bad_cast, not a string, so thrown() would not catch it.
  EXPECT_THROW(EigenConnectState(bc, u, "eigstate_not_pairs"), std::bad_cast);
  // The map is a singleton that outlives the test, so the entry is removed by hand.
  map.erase("eigstate_not_pairs");
}

}  // namespace
