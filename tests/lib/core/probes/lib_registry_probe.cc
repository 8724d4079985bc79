// Drives the fatal paths and the process-exit behaviour of the library's
// registries, one per run, chosen by the first argument:
//   --factory-duplicate      registers one factory key twice
//   --funcmap-duplicate      registers one function-map key twice
//   --enum-duplicate-value   registers an enumeration value twice
//   --enum-duplicate-string  registers an enumeration string twice
//   --enum-write-unknown     writes a CfgType value that has no string
//   --enum-read-missing      reads a CfgType from a missing element
//   --handle-bad-cast        casts a handle to an unrelated class
//   --handle-empty-cast      casts a handle that holds no object
//   --group-missing-key      reads a parameter group without its key
//   --group-ambiguous        reads a parameter group that occurs twice
//   --singleton-exit         ends normally with singletons alive: prints
//                            their destruction and a use after it
//   --singleton-abort        aborts with singletons alive
// The data-parallel layer runs around every case; a case that is not fatal
// ends with "probe done".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/enum_io/enum_cfgtype_io.h"
#include "core/funcmap.h"
#include "core/handle.h"
#include "core/named_objmap.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/xml_group_reader.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;

namespace {

struct Product {
  virtual ~Product() {}
};
Product* make(int) { return new Product; }
void call(int) {}

struct Other {
  virtual ~Other() {}
};

// Singletons that say when they die.
template <char Name>
struct Loud {
  ~Loud() { std::printf("destroyed %c\n", Name); }
};
typedef SingletonHolder<Loud<'A'>> HolderA;
typedef SingletonHolder<Loud<'B'>> HolderB;

struct Stored {
  ~Stored() { std::printf("stored object destroyed\n"); }
};

// Registered before the singletons exist, so it runs after they died.
void useAfterExit() {
  try {
    HolderA::Instance();
    std::printf("made again\n");
  } catch (const std::logic_error& e) {
    std::printf("dead reference: %s\n", e.what());
  }
  std::fflush(stdout);
}

void readerOn(ZAM::XMLReader& r, const std::string& text) {
  std::istringstream is(text);
  r.open(is);
}

}  // namespace

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  const std::string mode = argc > 1 ? argv[1] : "";

  if (mode == "--factory-duplicate") {
    ObjectFactory<Product, std::string, MakeTypelist<int>::Result> f;
    f.registerObject("PLAQUETTE", make);
    f.registerObject("PLAQUETTE", make);
  } else if (mode == "--funcmap-duplicate") {
    struct Tag {};
    FunctionMap<Tag, void, std::string, MakeTypelist<int>::Result> m;
    m.registerFunction("LatticeFermion", call);
    m.registerFunction("LatticeFermion", call);
  } else if (mode == "--enum-duplicate-value") {
    EnumTypeMap<CfgType> m;
    m.registerPair("MILC", CFG_TYPE_MILC);
    m.registerPair("MILC_AGAIN", CFG_TYPE_MILC);
  } else if (mode == "--enum-duplicate-string") {
    EnumTypeMap<CfgType> m;
    m.registerPair("MILC", CFG_TYPE_MILC);
    m.registerPair("MILC", CFG_TYPE_NERSC);
  } else if (mode == "--enum-write-unknown") {
    ZAM::XMLBufferWriter w;
    write(w, "cfg_type", static_cast<CfgType>(11));
  } else if (mode == "--enum-read-missing") {
    ZAM::XMLReader r;
    readerOn(r, "<Cfg><cfg_file>x</cfg_file></Cfg>");
    CfgType t;
    read(r, "/Cfg/cfg_type", t);
  } else if (mode == "--handle-bad-cast") {
    Handle<Product> h(new Product);
    Handle<Other> o = h.cast<Other>();
  } else if (mode == "--handle-empty-cast") {
    Handle<Product> h;
    Handle<Product> o = h.cast<Product>();
  } else if (mode == "--group-missing-key" || mode == "--group-ambiguous") {
    ZAM::XMLReader top;
    readerOn(top, "<Param><Source><Kind>POINT_SOURCE</Kind></Source>"
                  "<Sink><SinkType>POINT_SINK</SinkType></Sink>"
                  "<Sink><SinkType>SHELL_SINK</SinkType></Sink></Param>");
    ZAM::XMLReader r(top, "/Param");
    if (mode == "--group-missing-key")
      readXMLGroup(r, "Source", "SourceType");
    else
      readXMLGroup(r, "Sink", "SinkType");
  } else if (mode == "--singleton-exit") {
    std::atexit(useAfterExit);
    HolderA::Instance();
    HolderB::Instance();
    TheNamedObjMap::Instance().create<Stored>("kept");
    std::printf("probe done\n");
    std::fflush(stdout);
    ZAM::ZAM_finalize();
    return 0;
  } else if (mode == "--singleton-abort") {
    HolderA::Instance();
    std::printf("aborting\n");
    std::fflush(stdout);
    ZAM::ZAM_abort(1);
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    ZAM::ZAM_abort(2);
  }
  ZARIR::cout << "probe done" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}
