// Singletons (core/singleton.h): one instance shared by every use,
// lifetime tags that make separate singletons of one type, a failed
// construction retried on the next use, and a holder that never destroys
// its instance making a new one after an explicit destruction.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/singleton.h"

using namespace Veltra;

namespace {

struct Counted {
  static int made;
  Counted() { ++made; }
};
int Counted::made = 0;

TEST(SingletonHolder, FirstUseMakesOneInstanceAndLaterUsesShareIt) {
  typedef SingletonHolder<Counted> Holder;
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
  Out::Instance().n = 1;
  Log::Instance().n = 2;
  EXPECT_NE(&Out::Instance(), &Log::Instance());
  EXPECT_EQ(Out::Instance().n, 1);
  EXPECT_EQ(Log::Instance().n, 2);
}

struct FailsOnce {
  static int attempts;
  FailsOnce() {
    if (attempts++ == 0) throw std::runtime_error("first construction fails");
  }
};
int FailsOnce::attempts = 0;

TEST(SingletonHolder, FailedConstructionIsRetriedOnNextUse) {
  typedef SingletonHolder<FailsOnce> Holder;
  EXPECT_THROW(Holder::Instance(), std::runtime_error);
  FailsOnce& made = Holder::Instance();
  EXPECT_EQ(&made, &Holder::Instance());
  EXPECT_EQ(FailsOnce::attempts, 2);
}

TEST(SingletonHolder, NoDestroyHolderMakesANewInstanceAfterDestruction) {
  struct Table {
    int value = 5;
  };
  typedef SingletonHolder<Table, ZAM::CreateUsingNew, ZAM::NoDestroy, ZAM::SingleThreaded> Holder;
  Holder::Instance().value = 9;
  Holder::DestroySingleton();
  EXPECT_EQ(Holder::Instance().value, 5);  // a fresh one, no complaint
}

}  // namespace
