// The gauge start-up (see gauge_startup.h).
#include "init/gauge_startup.h"

#include <ostream>

#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "io/cppacs_io.h"
#include "io/kyu_io.h"
#include "io/milc_io.h"
#include "io/nersc_io.h"
#include "io/vorn_gauge_io.h"
#include "io/yont_io.h"
#include "util/gauge/hotst.h"
#include "util/gauge/unit_gauge.h"
#include "util/gauge/weak_field.h"
#include "zam_init.h"
#include "zam_params.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

// The file XML <gauge><id>0</id></gauge> of a start made by the program
// itself and the record XML that `record` writes, opened in the two readers.
template <class Record>
void builtInDocumentsWith(ZAM::XMLReader& gauge_file_xml, ZAM::XMLReader& gauge_xml,
                          Record&& record) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  ZAM::push(file_xml, "gauge");
  ZAM::write(file_xml, "id", int(0));
  ZAM::pop(file_xml);
  record(record_xml);
  gauge_file_xml.open(file_xml);
  gauge_xml.open(record_xml);
}

// ... with the record XML the empty element <start/>.
void builtInDocuments(ZAM::XMLReader& gauge_file_xml, ZAM::XMLReader& gauge_xml,
                      const std::string& start) {
  builtInDocumentsWith(gauge_file_xml, gauge_xml, [&](ZAM::XMLBufferWriter& record_xml) {
    ZAM::push(record_xml, start);
    ZAM::pop(record_xml);
  });
}

// The classical Schroedinger-functional field: the boundary field of the
// non-perturbative SF boundary condition with the default parameters, on
// the whole lattice; its record XML is those parameters as SF_classical.
void classicalSF(ZAM::XMLReader& gauge_file_xml, ZAM::XMLReader& gauge_xml,
                 ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  SchrGaugeBCParams params;
  params.loop_extent = 1;
  params.SchrPhiMult = 1.0;
  params.decay_dir = 3;
  const SchrNonPertGaugeBC bc(params);
  u.resize(bc.SFBndFld().size());
  for (int mu = 0; mu < u.size(); ++mu) u[mu] = bc.SFBndFld()[mu];
  builtInDocumentsWith(gauge_file_xml, gauge_xml, [&](ZAM::XMLBufferWriter& record_xml) {
    write(record_xml, "SF_classical", params);
  });
}

}  // namespace

void gaugeStartup(ZAM::XMLReader& gauge_file_xml, ZAM::XMLReader& gauge_xml,
                  ZAM::multi1d<ZAM::LatticeColorMatrix>& u, Cfg_t& cfg) {
  u.resize(ZAM::Nd);

  // Every value without a case of its own, negative ones and those past the
  // last type included, reaches the default and is refused there: a new
  // type needs only its case.
  switch (cfg.cfg_type) {
    case CFG_TYPE_MILC:
      // The record XML is the file's header (group MILC).
      readMILC(gauge_xml, u, cfg.cfg_file);
      break;

    case CFG_TYPE_NERSC:
      // The record XML is the file's header record (group NERSC); the
      // file XML stays unopened.
      readArchiv(gauge_xml, u, cfg.cfg_file);
      break;

    case CFG_TYPE_TRELVO:
    case CFG_TYPE_YONTVORN:
      // A lattice record file: its file XML and its gauge record's XML.
      readGauge(gauge_file_xml, gauge_xml, u, cfg.cfg_file, ZAM::ZAM_SERIAL);
      break;

    case CFG_TYPE_YONT:
      // The record XML is the file's header (group yont).
      readYont(gauge_xml, u, cfg.cfg_file);
      break;

    case CFG_TYPE_KYU:
      // The file holds no metadata: the documents name the format.
      readKYU(u, cfg.cfg_file);
      builtInDocuments(gauge_file_xml, gauge_xml, "kentucky");
      break;

    case CFG_TYPE_CPPACS:
      // No XML describes the file: both readers stay unopened.
      readCPPACS(gauge_xml, u, cfg.cfg_file);
      break;

    case CFG_TYPE_UNIT:
      ZARIR::cout << "Starting up unit gauge (free) config" << std::endl;
      unitGauge(u);
      builtInDocuments(gauge_file_xml, gauge_xml, "unit");
      break;

    case CFG_TYPE_DISORDERED:
      ZARIR::cout << "Starting up disordered (random/hot) config" << std::endl;
      HotSt(u);
      builtInDocuments(gauge_file_xml, gauge_xml, "disordered");
      break;

    case CFG_TYPE_WEAK_FIELD:
      ZARIR::cout << "Starting up a weak field config" << std::endl;
      weakField(u);
      builtInDocuments(gauge_file_xml, gauge_xml, "weak_field");
      break;

    case CFG_TYPE_CLASSICAL_SF:
      ZARIR::cout << "Starting up a classical Schroedinger functional config" << std::endl;
      classicalSF(gauge_file_xml, gauge_xml, u);
      break;

    default:
      ZAM::fatal("gaugeStartup", ": Configuration type is unsupported.");
  }
}

}  // namespace Veltra
