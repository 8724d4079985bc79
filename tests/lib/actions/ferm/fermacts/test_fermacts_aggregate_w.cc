// The Wilson-type action factories on 1, 2 and 4 processes: every key in
// both, made from XML into its action, and the key listing of a miss; the
// four-dimensional aggregate alone does not hold
// "UNPRECONDITIONED_DWFTRANSF", the whole one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "actions/ferm/fermacts/clover_fermacts_w.h"
#include "actions/ferm/fermacts/parwilson_fermacts_w.h"
#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"
#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"
#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

// Gives the keys in ascending byte order, so "PARWILSON" comes before "POLYNOMIAL_CHEBYSHEV". The
// test compares the whole vector with keys() and also builds the expected error text from it, so a
// key that is missing, extra or out of place fails both checks. A new four-dimensional action
// needs its key here, in its sorted place.
std::vector<std::string> expectedKeys() {
  return {"CLOVER",
          "OVERLAP_PARTIAL_FRACTION_4D",
          "PARWILSON",
          "POLYNOMIAL_CHEBYSHEV",
          "SLIC",
          "UNPRECONDITIONED_CLOVER",
          "UNPRECONDITIONED_HAMBER-WU",
          "UNPRECONDITIONED_PARWILSON",
          "UNPRECONDITIONED_WILSON",
          "WILSON"};
}

// The order of the steps matters: the exact key lists and the failed lookup are checked first,
// because the registration near the end adds keys to the same factory instances.
TEST_F(Actions, BothFactoriesHoldEveryKey) {
  EXPECT_EQ(Veltra::TheFermionActionFactory::Instance().keys(), expectedKeys());
  EXPECT_EQ(Veltra::TheWilsonTypeFermActFactory::Instance().keys(), expectedKeys());
  EXPECT_TRUE(Veltra::WilsonTypeFermActs4DEnv::registerAll());
  EXPECT_TRUE(Veltra::EvenOddPrecWilsonFermActEnv::registerAll());
  // The reference member is enough because type_info cannot be copied and the objects typeid
  // yields live until the program ends.
  struct Case {
    std::string xml;
    const std::type_info& type;
  };
  // The mass is given as Mass in some rows and as Kappa in others. The Chebyshev row nests a
  // complete WILSON action, with its own boundary, inside AuxFermAct.
  const std::vector<Case> cases = {
      {"<FermAct>WILSON</FermAct><Mass>0.1</Mass>" + kBoundary,
       typeid(Veltra::EvenOddPrecWilsonFermAct)},
      {"<FermAct>UNPRECONDITIONED_WILSON</FermAct><Kappa>0.12</Kappa>" + kBoundary,
       typeid(Veltra::UnprecWilsonFermAct)},
      {"<FermAct>PARWILSON</FermAct><H>0.5</H><Mass>0.1</Mass>" + kBoundary,
       typeid(Veltra::EvenOddPrecParWilsonFermAct)},
      {"<FermAct>UNPRECONDITIONED_PARWILSON</FermAct><H>0.5</H><Mass>0.1</Mass>" + kBoundary,
       typeid(Veltra::UnprecParWilsonFermAct)},
      {"<FermAct>UNPRECONDITIONED_HAMBER-WU</FermAct><Mass>0.1</Mass><u0>0.9</u0>" + kBoundary,
       typeid(Veltra::UnprecHamberWuFermAct)},
      {"<FermAct>CLOVER</FermAct><Mass>0.1</Mass><clovCoeff>1</clovCoeff>" + kBoundary,
       typeid(Veltra::EvenOddPrecCloverFermAct)},
      {"<FermAct>UNPRECONDITIONED_CLOVER</FermAct><Kappa>0.12</Kappa><clovCoeff>1</clovCoeff>" +
           kBoundary,
       typeid(Veltra::UnprecCloverFermAct)},
      {"<FermAct>SLIC</FermAct><Mass>0.1</Mass><clovCoeff>1</clovCoeff>" + kBoundary,
       typeid(Veltra::EvenOddPrecSLICFermAct)},
      {"<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>4</degree>"
       "<UpperBound>2</UpperBound><LowerBound>0.1</LowerBound><order>0</order></PolyParams>"
       "<AuxFermAct><FermAct>WILSON</FermAct><Mass>0.1</Mass>" +
           kBoundary + "</AuxFermAct>" + kBoundary,
       typeid(Veltra::PolyChebFermAct)},
  };
  for (const Case& c : cases) {
    // Declared outside the lambda so that the actions outlive the output capture and can be
    // inspected after it.
    Veltra::Handle<Veltra::WilsonFermionAction> a;
    Veltra::Handle<Veltra::WilsonTypeFermAction> b;
    statestest::coutOf([&] {  // the clover and Chebyshev readers' lines
      a = action(c.xml);
      b = action4D(c.xml);
    });
    // typeid on the dereferenced handle gives the dynamic type and compares it exactly, so a class
    // derived from the expected one would fail where a dynamic_cast would pass.
    EXPECT_EQ(typeid(*a), c.type) << c.xml;
    EXPECT_EQ(typeid(*b), c.type) << c.xml;
  }
  // Stays empty if nothing is thrown, and the comparison with the message then fails.
  std::string thrown;
  const std::string err = cerrOf([&] {
    // Caught inside the lambda, so cerrOf returns normally with the text written before the throw.
    try {
      action4D("<FermAct>UNPRECONDITIONED_DWFTRANSF</FermAct>");
    } catch (const std::string& e) {
      thrown = e;
    }
  });
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = UNPRECONDITIONED_DWFTRANSF\n");
  // Only the primary process compares the listing; the exception text is checked on every process.
  if (statestest::primary()) {
    std::string listing = "Couldnt find key UNPRECONDITIONED_DWFTRANSF in the map: \n"
                          "Available Keys are : \n";
    for (const std::string& k : expectedKeys()) listing += k + "\n";
    EXPECT_EQ(err, listing);
  }
  // The whole aggregate adds the five-dimensional actions, and with them
  // "UNPRECONDITIONED_DWFTRANSF", to both factories.
  EXPECT_TRUE(Veltra::WilsonTypeFermActsEnv::registerAll());
  // A repeated registration must also report success.
  EXPECT_TRUE(Veltra::WilsonTypeFermActsEnv::registerAll());
  // Tests membership, not equality, since the whole aggregate brings in further keys.
  const auto holds = [](const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  EXPECT_TRUE(
      holds(Veltra::TheFermionActionFactory::Instance().keys(), "UNPRECONDITIONED_DWFTRANSF"));
  EXPECT_TRUE(
      holds(Veltra::TheWilsonTypeFermActFactory::Instance().keys(), "UNPRECONDITIONED_DWFTRANSF"));
}

}  // namespace
