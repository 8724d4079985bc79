// The simple fermion state, also for staggered fermions: the BC applied once
// and shared by the creator and its states; on 4^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "fermstate_test_util.h"

namespace {

using namespace fermstatetest;

// The simple state: the links with the BC applied once, from the action's
// own element without a FermState group; the creator and its states share
// one BC, which outlives the creator.
TEST_F(FermStates, SimpleStateSharesItsBC) {
  Handle<CreateWilsonTypeFermState> c = creatorOf(antiperiodic);
  Gauge v = u;
  const Handle<WilsonTypeFermState> a = stateOf(c, v), b = stateOf(c, v);
  v[0] = randomGauge(72)[0];
  Gauge expected = u;
  expected[3] *=
      ZAM::where(ZAM::Layout::latticeCoordinate(3) == 3, ZAM::Integer(-1), ZAM::Integer(1));
  EXPECT_TRUE(sameBits(a->getLinks(), expected));
  EXPECT_EQ(&a->getBC(), &c->getBC());
  EXPECT_EQ(&b->getBC(), &c->getBC());
  EXPECT_EQ(&*a->getFermBC(), &*c->getFermBC());
  const Veltra::WilsonTypeFermBC* bc = &c->getBC();
  c = creatorOf("<FermState><Name>PERIODIC_FERM_STATE</Name></FermState>");
  EXPECT_EQ(&a->getBC(), bc);
  EXPECT_EQ(a->getFermBC().count(), 3);  // a, b and this handle

  // With the periodic fermion BC the simple state changes nothing.
  EXPECT_TRUE(sameBits(
      stateOf(creatorOf("<FermionBC><FermBC>PERIODIC_FERMBC</FermBC></FermionBC>"), u)->getLinks(),
      u));
}

// The templates serve the staggered fermion too.
TEST_F(FermStates, StaggeredSimpleState) {
  typedef ZAM::LatticeStaggeredFermion S;
  ZAM::multi1d<int> b(4);
  b[0] = -1;
  b[1] = b[2] = b[3] = 1;
  const Handle<Veltra::FermBC<S, LinkFields, LinkFields>> bc(new Veltra::SimpleFermBC<S>(
      Handle<Veltra::GaugeBC<LinkFields, LinkFields>>(new Veltra::PeriodicGaugeBC()), b));
  const Veltra::CreateSimpleFermState<S> c(bc);
  const Handle<Veltra::FermState<S, LinkFields, LinkFields>> s(c(u));
  Gauge expected = u;
  expected[0] *=
      ZAM::where(ZAM::Layout::latticeCoordinate(0) == 3, ZAM::Integer(-1), ZAM::Integer(1));
  EXPECT_TRUE(sameBits(s->getLinks(), expected));
  EXPECT_EQ(&s->getBC(), &*bc);
}

}  // namespace
