// Generic registries of the physics library: singletons, reference-counted
// handles, object factories, function maps, and the mass/kappa conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/funcmap.h"
#include "core/handle.h"
#include "core/objfactory.h"
#include "core/param_io.h"
#include "core/singleton.h"
#include "zam_stdio.h"

using namespace Veltra;

namespace {

// Collects what ZARIR::cerr writes during one call; the exception the call
// throws as a std::string is returned through `thrown`.
template <typename F>
std::string captureCerr(F&& f, std::string* thrown) {
  // The buffer is local to this call, so the stream has to be pointed back at std::cerr on both
  // ways out; otherwise it would stay attached to a buffer that is gone.
  std::ostringstream err;
  ZARIR::cerr.init(&err);
  try {
    // `thrown` is written only when a std::string is caught. A call that returns normally leaves
    // it as the caller set it, so callers pass an empty string.
    f();
  } catch (const std::string& e) {
    *thrown = e;
  } catch (...) {
    // An exception of another type goes on to the test, but the stream is restored first.
    ZARIR::cerr.init(&std::cerr);
    throw;
  }
  ZARIR::cerr.init(&std::cerr);
  return err.str();
}

// ---- Singletons ---------------------------------------------------------

struct Counted {
  static int made;
  Counted() { ++made; }
};
int Counted::made = 0;

TEST(SingletonHolder, FirstUseMakesOneInstanceAndLaterUsesShareIt) {
  typedef SingletonHolder<Counted> Holder;
  // The instance is made on first use, so the count is read before it. A rise of exactly one over
  // two calls shows that the second call constructed nothing.
  const int before = Counted::made;
  Counted& first = Holder::Instance();
  Counted& second = Holder::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Counted::made, before + 1);
}

TEST(SingletonHolder, LifetimeTagsMakeSeparateSingletonsOfOneType) {
  struct Writer {
    int n = 0;
  };
  typedef SingletonHolder<Writer, CreateUsingNew, DefaultLifetime1, SingleThreaded> Out;
  typedef SingletonHolder<Writer, CreateUsingNew, DefaultLifetime2, SingleThreaded> Log;
  // Both writes come before the reads. If the two holders shared one object, the second write
  // would win and Out would read 2 instead of 1.
  Out::Instance().n = 1;
  Log::Instance().n = 2;
  EXPECT_NE(&Out::Instance(), &Log::Instance());
  EXPECT_EQ(Out::Instance().n, 1);
  EXPECT_EQ(Log::Instance().n, 2);
}

struct FailsOnce {
  static int attempts;
  FailsOnce() {
    // The counter goes up before the throw: the first construction sees 0, leaves 1 and fails; the
    // second sees 1, leaves 2 and succeeds.
    if (attempts++ == 0) throw std::runtime_error("first construction fails");
  }
};
int FailsOnce::attempts = 0;

TEST(SingletonHolder, FailedConstructionIsRetriedOnNextUse) {
  typedef SingletonHolder<FailsOnce> Holder;
  EXPECT_THROW(Holder::Instance(), std::runtime_error);
  FailsOnce& made = Holder::Instance();
  // This is a third call of Instance(). Attempts staying at 2 afterwards shows that the instance
  // made by the retry is kept.
  EXPECT_EQ(&made, &Holder::Instance());
  EXPECT_EQ(FailsOnce::attempts, 2);
}

TEST(SingletonHolder, NoDestroyHolderMakesANewInstanceAfterDestruction) {
  struct Table {
    int value = 5;
  };
  typedef SingletonHolder<Table, ZAM::CreateUsingNew, ZAM::NoDestroy, ZAM::SingleThreaded> Holder;
  // The value is moved away from its default, so that a 5 read after the destruction can only come
  // from a newly constructed Table.
  Holder::Instance().value = 9;
  Holder::DestroySingleton();
  EXPECT_EQ(Holder::Instance().value, 5);  // a fresh one, no complaint
}

// ---- Handles ------------------------------------------------------------

struct Base {
  static int alive;
  Base() { ++alive; }
  // The handles below hold a Derived through a Handle<Base>, so deletion goes through a Base
  // pointer and needs a virtual destructor.
  virtual ~Base() { --alive; }
};
int Base::alive = 0;
struct Derived : Base {
  int tag = 7;
};
struct Node {
  static int alive;
  Node() { ++alive; }
  virtual ~Node() { --alive; }
  // A node owns its successor through this handle, so deleting a node also releases the next one,
  // and a chain comes down link by link.
  Handle<Node> next;
};
int Node::alive = 0;

TEST(Handle, ObjectIsDeletedOnceAtTheLastReleaseInAnyOrder) {
  // Release orders of the original and its two copies.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}};
  for (const auto& order : orders) {
    const int before = Base::alive;
    {
      // The handles themselves live on the heap so that each can be deleted in a chosen order;
      // automatic variables would go in reverse order of declaration.
      std::vector<Handle<Base>*> h(3);
      h[0] = new Handle<Base>(new Derived);
      h[1] = new Handle<Base>(*h[0]);
      h[2] = new Handle<Base>(*h[1]);
      EXPECT_EQ(h[0]->count(), 3);
      for (size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ(Base::alive, before + 1) << "deleted too early";
        delete h[order[k]];
        // After the last deletion no handle is left to ask for a count. For the order {2, 1, 0},
        // deleting h[2] must leave h[1] reporting 3 - 0 - 1 = 2, and deleting h[1] must leave h[0]
        // reporting 1.
        if (k + 1 < order.size()) {
          EXPECT_EQ(h[order[k + 1]]->count(), int(order.size() - k - 1));
        }
      }
    }
    EXPECT_EQ(Base::alive, before);
  }
}

TEST(Handle, AssignmentRules) {
  const int before = Base::alive;
  Handle<Base> a(new Derived);
  // `self` is another name for `a`, the only holder at this point. An assignment that released the
  // old object before taking the new one would delete the object here.
  Handle<Base>& self = a;
  a = self;  // self-assignment
  EXPECT_EQ(a.count(), 1);
  EXPECT_EQ(Base::alive, before + 1);

  Handle<Base> shared(a);
  // Both handles already hold the same object, so the release and the new reference must cancel
  // out: the count stays at 2.
  a = shared;  // already sharing
  EXPECT_EQ(a.count(), 2);
  EXPECT_EQ(Base::alive, before + 1);

  Handle<Base> sole(new Derived);
  EXPECT_EQ(Base::alive, before + 2);
  // `sole` was the only holder of the second Derived, hence the drop from before + 2 to before +
  // 1. The first object is now held by a, shared and sole, which gives 3.
  sole = a;  // sole's former object goes at once
  EXPECT_EQ(Base::alive, before + 1);
  EXPECT_EQ(a.count(), 3);
}

TEST(Handle, AssigningFromAHandleInsideTheReleasedObject) {
  // h's object holds the only other handle of the next node: assigning
  // that handle to h releases the object that contains the source.
  const int before = Node::alive;
  {
    Handle<Node> h(new Node);
    h->next = Handle<Node>(new Node);
    h->next->next = Handle<Node>(new Node);
    // Call the chain n1, n2, n3. The assignment has to take its reference to n2 before it lets go
    // of n1, because deleting n1 destroys the source handle. The count of n2 goes from 1 to 2 and
    // back to 1, leaving n2 and n3 alive.
    h = h->next;
    EXPECT_EQ(Node::alive, before + 2);
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h->next.count(), 1);
  }
  EXPECT_EQ(Node::alive, before);
}

TEST(Handle, EmptyHandleDeletesNothing) {
  const int before = Base::alive;
  {
    Handle<Base> empty;
    Handle<Base> copy(empty);
    // An empty handle is counted like a full one: the original and its copy share a count of 2
    // although there is no object behind it.
    EXPECT_EQ(empty.count(), 2);
  }
  EXPECT_EQ(Base::alive, before);
}

TEST(Handle, CastSharesTheObjectAndTheCount) {
  const int before = Base::alive;
  {
    Handle<Base> b(new Derived);
    Handle<Derived> d = b.cast<Derived>();
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(d->tag, 7);
    EXPECT_EQ(&*d, &*b);
    // Casting back joins the existing count instead of starting a new one, so b, d and back
    // together give 3. A separate count would lead to a second deletion of the same object.
    Handle<Base> back = d.cast<Base>();
    EXPECT_EQ(b.count(), 3);
    // Assigning an empty handle gives up b's share only; the object lives until d and back go at
    // the end of the block.
    b = Handle<Base>();
    EXPECT_EQ(Base::alive, before + 1);  // still held by d and back
  }
  EXPECT_EQ(Base::alive, before);
}

// ---- Object factories ---------------------------------------------------

struct Product {
  virtual ~Product() {}
  virtual std::string name() const = 0;
};
struct Made : Product {
  explicit Made(const std::string& n) : n_(n) {}
  std::string name() const override { return n_; }
  std::string n_;
};

// The arguments are the product type, the key type, the creator's argument types, the creator's
// pointer type and the error policy. The empty factory further down leaves out the last two and
// still throws the same text.
typedef ObjectFactory<Product, std::string, MakeTypelist<const std::string&, int>::Result,
                      Product* (*)(const std::string&, int), StringFactoryError>
    TestFactory;

int calls_a = 0;
// This pointer owns nothing. The handle that receives the product deletes it, so the pointer is
// good for comparison only while that handle lives.
Product* lastMade = nullptr;
Product* makeA(const std::string& path, int k) {
  ++calls_a;
  // The name is built from the arguments so that the test can see them arrive: "/Param" and 3 give
  // "A:/Param:3".
  lastMade = new Made("A:" + path + ":" + std::to_string(k));
  return lastMade;
}
Product* makeB(const std::string&, int) { return new Made("B"); }

TEST(ObjectFactory, CreateCallsTheCreatorOnceAndReturnsItsProduct) {
  TestFactory f;
  EXPECT_TRUE(f.registerObject("A", makeA));
  EXPECT_TRUE(f.registerObject("B", makeB));
  // The counter is a global, so it is cleared here to cover just the createObject call that
  // follows.
  calls_a = 0;
  Handle<Product> p(f.createObject("A", "/Param", 3));
  EXPECT_EQ(calls_a, 1);
  EXPECT_EQ(&*p, lastMade);
  EXPECT_EQ(p->name(), "A:/Param:3");
  // The temporary handle owns the product until the end of the full expression, so the name is
  // read before the product is deleted.
  EXPECT_EQ(Handle<Product>(f.createObject("B", "x", 0))->name(), "B");
}

TEST(ObjectFactory, UnknownKeyListsTheKeysAndThrows) {
  TestFactory f;
  // The keys are registered out of order on purpose for the check: the expected listing is sorted,
  // from APE_SMEAR to STOUT_SMEAR.
  for (const char* k : {"STOUT_SMEAR", "NONE", "APE_SMEAR", "HYP_SMEAR"}) f.registerObject(k, makeB);
  // Keys are matched exactly: case and prefixes count.
  for (const std::string key : {"TOTALLY_UNKNOWN", "ape_smear", "APE", "APE_SMEAR "}) {
    std::string thrown;
    const std::string err = captureCerr([&] { f.createObject(key, "p", 1); }, &thrown);
    EXPECT_EQ(thrown, "Factory error: unknown identifier: id = " + key + "\n");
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
  // A failed lookup must not add the key it looked for, so the list of keys is still empty.
  EXPECT_TRUE(Empty::Instance().keys().empty());
}

// A solver factory receives its operator as a Handle by value.
struct Op {
  virtual ~Op() {}
};
int count_during_call = 0;
Product* makeSolver(const std::string&, Handle<Op> op) {
  // The count is taken while the creator runs: the test's own handle and this parameter make 2.
  // One more copy kept along the way would show as 3, and one kept after the call would leave the
  // caller's count above 1.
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
  EXPECT_EQ(count_during_call, 2);
  EXPECT_EQ(op.count(), 1);
}

// ---- Function maps ------------------------------------------------------

namespace ReadMapEnv {
// The struct is used purely as a template argument. Equal names in different namespaces are
// different types, which keeps two maps with the same signature apart as singletons.
struct DumbDisambiguator {};
}  // namespace ReadMapEnv
namespace WriteMapEnv {
struct DumbDisambiguator {};
}  // namespace WriteMapEnv

typedef MakeTypelist<const std::string&, const std::string&>::Result IdFileArgs;
typedef SingletonHolder<FunctionMap<ReadMapEnv::DumbDisambiguator, void, std::string, IdFileArgs>>
    TheReadMap;
typedef SingletonHolder<FunctionMap<WriteMapEnv::DumbDisambiguator, void, std::string, IdFileArgs>>
    TheWriteMap;

// Both reader functions record their name and arguments here, so one comparison shows which of
// them ran and what it was given.
std::string called;
void readGauge(const std::string& id, const std::string& file) { called = "gauge " + id + " " + file; }
void readProp(const std::string& id, const std::string& file) { called = "prop " + id + " " + file; }

TEST(FunctionMap, SameSignatureDifferentDisambiguatorsAreSeparateTables) {
  // These entries stay in the process-wide map after the test ends, and the expected listing of
  // the next test contains both names without registering them itself.
  TheReadMap::Instance().registerFunction("Multi1dLatticeColorMatrix", readGauge);
  TheReadMap::Instance().registerFunction("LatticePropagator", readProp);
  TheReadMap::Instance().callFunction("LatticePropagator", "prop0", "file.lime");
  EXPECT_EQ(called, "prop prop0 file.lime");
  TheReadMap::Instance().callFunction("Multi1dLatticeColorMatrix", "g", "cfg");
  EXPECT_EQ(called, "gauge g cfg");

  std::string thrown;
  // The same key was just found in the read map; the write map must still report an empty list.
  const std::string err = captureCerr(
      [&] { TheWriteMap::Instance().callFunction("LatticePropagator", "prop0", "f"); }, &thrown);
  EXPECT_EQ(err, "Couldnt find key LatticePropagator in the map: \nAvailable Keys are : \n");
  EXPECT_EQ(thrown, "FunctionMap error: unknown identifier: id = LatticePropagator\n");
}

TEST(FunctionMap, UnknownKeyListsKeysInByteOrderAndThrows) {
  std::string thrown;
  const std::string err =
      captureCerr([&] { TheReadMap::Instance().callFunction("LatticeFermion", "a", "b"); }, &thrown);
  EXPECT_EQ(err,
            "Couldnt find key LatticeFermion in the map: \nAvailable Keys are : \n"
            "LatticePropagator\nMulti1dLatticeColorMatrix\n");
  EXPECT_EQ(thrown, "FunctionMap error: unknown identifier: id = LatticeFermion\n");
}

int twice(int x) { return 2 * x; }

TEST(FunctionMap, ReturnsTheFunctionsResult) {
  struct Tag {};
  FunctionMap<Tag, int, std::string, MakeTypelist<int>::Result> m;
  m.registerFunction("twice", twice);
  EXPECT_EQ(m.callFunction("twice", 21), 42);
}

// ---- Mass and kappa -----------------------------------------------------

TEST(MassKappa, KnownValuesAndTheOrderOfOperations) {
  // The mass is 1 / (2 kappa) - 4, so 0.125 gives 4 - 4 = 0 and 0.1 gives 5 - 4 = 1. The inverse
  // is 0.5 / (4 + mass).
  EXPECT_EQ(kappaToMass(0.125), 0.0);
  EXPECT_EQ(massToKappa(0.0), 0.125);
  EXPECT_EQ(kappaToMass(0.1), 1.0);
  EXPECT_EQ(massToKappa(1.0), 0.1);
  // The list covers both signs of the mass: 0.13 gives about 3.846 - 4 = -0.154, while 0.1105
  // gives a positive value.
  for (double kappa : {0.1105, 0.1234567, 0.13, 0.0999}) {
    // Each step is stored in its own double and compared exactly, so the conversions must round in
    // this order. An algebraically equal form could differ in the last bit and fail.
    const double two_kappa = 2 * kappa;
    const double inverse = 1 / two_kappa;
    EXPECT_EQ(kappaToMass(kappa), inverse - 4) << kappa;
    const double mass = inverse - 4;
    const double denominator = 4 + mass;
    EXPECT_EQ(massToKappa(mass), 0.5 / denominator) << mass;
    // The round trip is compared with a tolerance, since the divisions, the subtraction and the
    // addition each may round.
    EXPECT_NEAR(massToKappa(kappaToMass(kappa)), kappa, 1e-15);
  }
  // Zero denominators are not rejected: 1 / 0 - 4 and 0.5 / (4 - 4) both come out as positive
  // infinity under IEEE arithmetic.
  EXPECT_EQ(kappaToMass(0.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(massToKappa(-4.0), std::numeric_limits<double>::infinity());
}

TEST(MassKappa, ArraysConvertElementByElement) {
  ZAM::multi1d<double> kappa(3);
  kappa[0] = 0.125;
  kappa[1] = 0.1;
  kappa[2] = 0.13;
  ZAM::multi1d<double> mass = kappaToMass(kappa);
  ASSERT_EQ(mass.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mass[i], kappaToMass(kappa[i]));
  ZAM::multi1d<double> back = massToKappa(mass);
  ASSERT_EQ(back.size(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], massToKappa(mass[i]));

  // A default-made array has no elements, and converting it must give an empty array too.
  ZAM::multi1d<double> none;
  EXPECT_EQ(kappaToMass(none).size(), 0);
  EXPECT_EQ(massToKappa(none).size(), 0);
}

}  // namespace
