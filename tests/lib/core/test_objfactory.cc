// String-keyed object factories (core/objfactory.h): the creator called
// once for its product, an unknown key listing the registered keys before
// the factory throws, the empty factory, and the operator handle a solver
// factory receives copied once for the call.
#include <gtest/gtest.h>

#include <string>

#include "core/handle.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "registry_test_util.h"

using namespace Veltra;
using registry_test::captureCerr;

namespace {

// Creators return a new Made through a plain pointer, and the tests that keep a product wrap it in
// a Handle, which deletes it. The product's name shows which creator ran and, for makeA, with
// which arguments. Failed lookups run inside captureCerr, which returns the key listing and stores
// the thrown text.
struct Product {
  virtual ~Product() {}
  virtual std::string name() const = 0;
};
struct Made : Product {
  explicit Made(const std::string& n) : n_(n) {}
  std::string name() const override { return n_; }
  std::string n_;
};

// Names the creator's type and the error policy explicitly; the factories further down leave both
// to their defaults and still expect the same error text.
typedef ObjectFactory<Product, std::string, MakeTypelist<const std::string&, int>::Result,
                      Product* (*)(const std::string&, int), StringFactoryError>
    TestFactory;

int calls_a = 0;
// Does not own the product: the pointer is good only while the Handle made from it lives.
Product* lastMade = nullptr;
Product* makeA(const std::string& path, int k) {
  ++calls_a;
  lastMade = new Made("A:" + path + ":" + std::to_string(k));
  return lastMade;
}
Product* makeB(const std::string&, int) { return new Made("B"); }

TEST(ObjectFactory, CreateCallsTheCreatorOnceAndReturnsItsProduct) {
  TestFactory f;
  EXPECT_TRUE(f.registerObject("A", makeA));
  EXPECT_TRUE(f.registerObject("B", makeB));
  // The counter is global, so it is reset before the one call being counted.
  calls_a = 0;
  Handle<Product> p(f.createObject("A", "/Param", 3));
  EXPECT_EQ(calls_a, 1);
  // Comparing addresses shows that the factory passes on the creator's own object, not another one
  // with the same name.
  EXPECT_EQ(&*p, lastMade);
  EXPECT_EQ(p->name(), "A:/Param:3");
  EXPECT_EQ(Handle<Product>(f.createObject("B", "x", 0))->name(), "B");
}

TEST(ObjectFactory, UnknownKeyListsTheKeysAndThrows) {
  TestFactory f;
  // One creator serves for all keys, because no lookup in this test gets as far as calling it.
  for (const char* k : {"STOUT_SMEAR", "NONE", "APE_SMEAR", "HYP_SMEAR"}) f.registerObject(k, makeB);
  // Keys are matched exactly: case and prefixes count.
  for (const std::string key : {"TOTALLY_UNKNOWN", "ape_smear", "APE", "APE_SMEAR "}) {
    std::string thrown;
    const std::string err = captureCerr([&] { f.createObject(key, "p", 1); }, &thrown);
    EXPECT_EQ(thrown, "Factory error: unknown identifier: id = " + key + "\n");
    // The listing is sorted, unlike the registration above, and a trailing blank in the key is
    // kept in the message.
    EXPECT_EQ(err, "Couldnt find key " + key + " in the map: \nAvailable Keys are : \n"
                   "APE_SMEAR\nHYP_SMEAR\nNONE\nSTOUT_SMEAR\n");
  }
}

TEST(ObjectFactory, EmptyFactoryFailsEveryLookupWithAnEmptyList) {
  typedef SingletonHolder<ObjectFactory<Product, std::string, MakeTypelist<int>::Result>> Empty;
  std::string thrown;
  const std::string err = captureCerr([&] { Empty::Instance().createObject("CG_INVERTER", 1); },
                                      &thrown);
  EXPECT_EQ(err, "Couldnt find key CG_INVERTER in the map: \nAvailable Keys are : \n");
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = CG_INVERTER\n");
  // The failed lookup must not have added its key.
  EXPECT_TRUE(Empty::Instance().keys().empty());
}

// A solver factory receives its operator as a Handle by value.
struct Op {
  virtual ~Op() {}
};
int count_during_call = 0;
Product* makeSolver(const std::string&, Handle<Op> op) {
  count_during_call = op.count();
  return new Made("solver");
}

TEST(ObjectFactory, OperatorHandleIsCopiedOnceForTheCall) {
  typedef ObjectFactory<Product, std::string, MakeTypelist<const std::string&, Handle<Op>>::Result>
      SolverFactory;
  typedef SingletonHolder<SolverFactory> TheSolverFactory;
  TheSolverFactory::Instance().registerObject("CG_INVERTER", makeSolver);
  Handle<Op> op(new Op);
  Handle<Product> s(TheSolverFactory::Instance().createObject("CG_INVERTER", "/InvertParam", op));
  // One count is the caller's op and the other the creator's by-value parameter; a further copy
  // held on the way would give 3.
  EXPECT_EQ(count_during_call, 2);
  // The parameter is gone after the call and makeSolver keeps no copy, so only op remains.
  EXPECT_EQ(op.count(), 1);
}

}  // namespace
