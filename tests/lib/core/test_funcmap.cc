// String-keyed function maps (core/funcmap.h): maps of one signature kept
// apart by their disambiguator, an unknown key listing the keys in byte
// order before the map throws, and the function's result returned.
#include <gtest/gtest.h>

#include <string>

#include "core/funcmap.h"
#include "core/singleton.h"
#include "registry_test_util.h"

using namespace Veltra;
using registry_test::captureCerr;

namespace {

namespace ReadMapEnv {
// The two maps have the same signature and key type and differ only in an empty tag, which makes
// them distinct types with separate singleton instances. The registered functions record their
// name and arguments in the string called, where the test reads them back. TheReadMap keeps its
// entries between tests: the first test registers two keys and the second expects exactly those in
// the listing, so it needs the first to have run before it in the same process.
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

std::string called;
void readGauge(const std::string& id, const std::string& file) { called = "gauge " + id + " " + file; }
void readProp(const std::string& id, const std::string& file) { called = "prop " + id + " " + file; }

TEST(FunctionMap, SameSignatureDifferentDisambiguatorsAreSeparateTables) {
  TheReadMap::Instance().registerFunction("Multi1dLatticeColorMatrix", readGauge);
  TheReadMap::Instance().registerFunction("LatticePropagator", readProp);
  TheReadMap::Instance().callFunction("LatticePropagator", "prop0", "file.lime");
  EXPECT_EQ(called, "prop prop0 file.lime");
  TheReadMap::Instance().callFunction("Multi1dLatticeColorMatrix", "g", "cfg");
  EXPECT_EQ(called, "gauge g cfg");

  // Nothing is registered in TheWriteMap, so a key known to TheReadMap is unknown here and the
  // listing ends after its heading.
  std::string thrown;
  const std::string err = captureCerr(
      [&] { TheWriteMap::Instance().callFunction("LatticePropagator", "prop0", "f"); }, &thrown);
  EXPECT_EQ(err, "Couldnt find key LatticePropagator in the map: \nAvailable Keys are : \n");
  EXPECT_EQ(thrown, "FunctionMap error: unknown identifier: id = LatticePropagator\n");
}

TEST(FunctionMap, UnknownKeyListsKeysInByteOrderAndThrows) {
  std::string thrown;
  const std::string err =
      captureCerr([&] { TheReadMap::Instance().callFunction("LatticeFermion", "a", "b"); }, &thrown);
  // The keys were registered in the opposite order, so this order comes from the map and not from
  // the registration.
  EXPECT_EQ(err,
            "Couldnt find key LatticeFermion in the map: \nAvailable Keys are : \n"
            "LatticePropagator\nMulti1dLatticeColorMatrix\n");
  EXPECT_EQ(thrown, "FunctionMap error: unknown identifier: id = LatticeFermion\n");
}

int twice(int x) { return 2 * x; }

TEST(FunctionMap, ReturnsTheFunctionsResult) {
  // A tag local to the test gives this map a type of its own, and as a local object it starts
  // empty and leaves nothing behind.
  struct Tag {};
  FunctionMap<Tag, int, std::string, MakeTypelist<int>::Result> m;
  m.registerFunction("twice", twice);
  EXPECT_EQ(m.callFunction("twice", 21), 42);
}

}  // namespace
