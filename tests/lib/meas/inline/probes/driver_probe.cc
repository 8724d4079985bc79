// Fatal paths of the driver's library parts, one per mode; each mode that
// must end the job prints its message and aborts, so "probe done" on the
// standard output means it did not.
//   driver_probe MODE [program options]
//   --xml-file-empty         makeXMLFileName with an empty name
//   --xml-file-output        makeXMLFileName with the output file's name
//   --xml-file-output-alias  ... with another spelling of the same file
//   --xml-file-other         ... with a different file (must pass)
//   --default-set-twice      InlineDefaultGaugeField::set twice
//   --default-get-unset      InlineDefaultGaugeField::get before set
//   --default-set-held       set while the map holds the id already
//   --default-get-erased     get after the id was erased from the map
//   --duplicate-measurement  a second registration of PLAQUETTE
//   --cfg-type-above         gaugeStartup with a type value of 11
//   --cfg-type-negative      gaugeStartup with a type value of -1
//   --map-call-cast          PLAQUETTE on a stored object that is no gauge
//                            field
//   --version-unsupported    readVersion with a version it does not accept
//   --entry-text-error       readEntry around a failing read
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "core/named_objmap.h"
#include "init/gauge_startup.h"
#include "init/veltra_init.h"
#include "meas/inline/abs_inline_measurement.h"
#include "meas/inline/inline_aggregate.h"
#include "meas/inline/io/default_gauge_field.h"
#include "meas/inline/make_xml_file.h"
#include "meas/inline/measurement_frame.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace {

void smallLattice() {
  ZAM::multi1d<int> nrow(4);
  for (int mu = 0; mu < 4; ++mu) nrow[mu] = 2;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
}

Veltra::AbsInlineMeasurement* none(ZAM::XMLReader&, const std::string&) { return nullptr; }

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Veltra::initialize(&argc, &argv);

  if (mode == "--xml-file-empty") {
    Veltra::makeXMLFileName("", 0);
  } else if (mode.rfind("--xml-file-", 0) == 0) {
    Veltra::getXMLOutputInstance();  // the run's output file exists now
    std::string name = Veltra::getXMLOutputFileName();
    if (mode == "--xml-file-output-alias") {
      char dir[PATH_MAX];
      if (getcwd(dir, sizeof(dir)) == nullptr) return 2;
      // "./out.xml" spelt as an absolute path.
      name = std::string(dir) + "/" + name.substr(2);
    } else if (mode == "--xml-file-other") {
      name += ".meas";
    }
    ZARIR::cout << "name " << Veltra::makeXMLFileName(name, 3) << std::endl;
  } else if (mode == "--default-set-twice" || mode == "--default-get-unset" ||
             mode == "--default-set-held" || mode == "--default-get-erased") {
    smallLattice();
    ZAM::multi1d<ZAM::LatticeColorMatrix> u(4);
    for (int mu = 0; mu < 4; ++mu) u[mu] = 1.0;
    ZAM::XMLBufferWriter record, file;
    if (mode == "--default-get-unset") {
      Veltra::InlineDefaultGaugeField::get(u, file, record);
    } else if (mode == "--default-set-held") {
      Veltra::TheNamedObjMap::Instance().create<ZAM::LatticeFermion>("default_gauge_field");
      Veltra::InlineDefaultGaugeField::set(u, record);
    } else if (mode == "--default-get-erased") {
      Veltra::InlineDefaultGaugeField::set(u, record);
      Veltra::TheNamedObjMap::Instance().erase("default_gauge_field");
      Veltra::InlineDefaultGaugeField::get(u, file, record);
    } else {
      Veltra::InlineDefaultGaugeField::set(u, record);
      Veltra::InlineDefaultGaugeField::set(u, record);
    }
  } else if (mode == "--duplicate-measurement") {
    Veltra::InlineAggregateEnv::registerAll();
    Veltra::TheInlineMeasurementFactory::Instance().registerObject("PLAQUETTE", none);
  } else if (mode == "--cfg-type-above" || mode == "--cfg-type-negative") {
    smallLattice();
    Veltra::Cfg_t cfg;
    cfg.cfg_type = static_cast<Veltra::CfgType>(mode == "--cfg-type-above" ? 11 : -1);
    ZAM::XMLReader file_xml, record_xml;
    ZAM::multi1d<ZAM::LatticeColorMatrix> u;
    Veltra::gaugeStartup(file_xml, record_xml, u, cfg);
  } else if (mode == "--map-call-cast") {
    smallLattice();
    Veltra::InlineAggregateEnv::registerAll();
    Veltra::TheNamedObjMap::Instance().create<ZAM::LatticeFermion>("psi");
    std::istringstream entry(
        "<elem><Name>PLAQUETTE</Name><Param><version>2</version></Param>"
        "<NamedObject><gauge_id>psi</gauge_id></NamedObject></elem>");
    ZAM::XMLReader xml(entry);
    Veltra::Handle<Veltra::AbsInlineMeasurement> meas;
    Veltra::read(xml, "/elem", meas);
    ZAM::XMLBufferWriter out;
    (*meas)(0, out);
  } else if (mode == "--version-unsupported") {
    std::istringstream doc("<Param><version>4</version></Param>");
    ZAM::XMLReader xml(doc);
    ZAM::XMLReader top(xml, "/Param");
    Veltra::readVersion(top, "SomeRecord: ", {1, 2, 3});
  } else if (mode == "--entry-text-error") {
    std::istringstream doc("<Param/>");
    ZAM::XMLReader xml(doc);
    Veltra::readEntry([&] {
      int v;
      ZAM::read(xml, "/Param/missing", v);
    });
  } else {
    std::cerr << "unknown mode " << mode << std::endl;
    return 2;
  }
  ZARIR::cout << "probe done" << std::endl;
  Veltra::finalize();
  return 0;
}
