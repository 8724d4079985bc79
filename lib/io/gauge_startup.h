// The start configuration of a run and the gauge start-up.
//
// Cfg_t    the input's Cfg group: cfg_type, what to start from (a built-in
//          start or the format of the file to read), and cfg_file, the file
//          handed to a reader (ignored by the built-in starts). A declared
//          record (io/param_record.h).
//  read(xml, path, cfg)   collective: cfg_type by name through the CfgType
//                         string map, then cfg_file as a string, below the
//                         element at path (callers pass "Cfg"). Reader
//                         failures, an unknown type string included, pass to
//                         the caller as std::string exceptions.
//  write(xml, name, cfg)  the group Cfg (always this name) holding cfg_type
//                         (as its string) and cfg_file; as a member of
//                         another record, the member's element.
//
// gaugeStartup(file_xml, record_xml, u, cfg)
//          collective: resizes u to Nd = 4 link fields and fills them as
//          cfg.cfg_type says, returning the configuration's file XML and
//          record XML in the two readers.
//          UNIT prints "Starting up unit gauge (free) config" and sets every
//          link to the unit matrix; its file XML is <gauge><id>0</id></gauge>
//          and its record XML the empty element <unit/>.
//          DISORDERED prints "Starting up disordered (random/hot) config" and
//          makes independent random SU(3) links (HotSt); WEAK_FIELD prints
//          "Starting up a weak field config" and makes links near a fixed
//          SU(2) product (weakField). Both draw from the global generator,
//          so the field does not depend on the node layout; their record XML
//          is the empty element <disordered/> or <weak_field/>, their file
//          XML as for UNIT.
//          MILC reads the MILC file cfg_file (readMILC); its record XML is
//          the group MILC (date, nrow), its file XML stays unopened.
//          NERSC reads the NERSC archive file cfg_file (readArchiv, with its
//          header checks); its record XML is the group NERSC holding the
//          header, its file XML stays unopened.
//          TRELVO and YONTVORN read the lattice record file cfg_file
//          (readGauge, double precision; a single-precision file is
//          converted up); file and record XML are the file's own.
//          YONT reads the YONT file cfg_file (readYont); its record XML is
//          the group yont holding the header, its file XML stays unopened.
//          KYU reads the Kentucky file cfg_file (readKYU); its file XML is
//          <gauge><id>0</id></gauge> and its record XML <kentucky/>.
//          CPPACS reads the CP-PACS file cfg_file (readCPPACS); both readers
//          stay unopened.
//          CLASSICAL_SF prints "Starting up a classical Schroedinger
//          functional config" and sets every link to the boundary field of
//          SchrNonPertGaugeBC with loop_extent 1, SchrPhiMult 1 and decay_dir
//          3 (cfg_file is ignored); its file XML is as for UNIT and its
//          record XML the group SF_classical holding SchrPhiMult 1,
//          decay_dir 3 and loop_extent 1.
//          A type outside the CfgType values prints "gaugeStartup:
//          Configuration type is unsupported." on ZARIR::cerr and ends the
//          job through ZAM::fatal; u is then sized but not filled.
//          Every reader's own failures end the job inside the reader.
#ifndef VELTRA_GAUGE_STARTUP_H
#define VELTRA_GAUGE_STARTUP_H

#include <string>

#include "io/enum_io/enum_cfgtype_io.h"
#include "io/param_record.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct Cfg_t {
  CfgType cfg_type;
  std::string cfg_file;
  static const RecordLayout<Cfg_t>& layout();
};

inline void read(ZAM::XMLReader& xml, const std::string& path, Cfg_t& cfg) {
  readRecord(xml, path, cfg);
}
// Own writer name: the group is always Cfg, whatever name the caller gives.
inline void write(ZAM::XMLWriter& xml, const std::string& /*name*/, const Cfg_t& cfg) {
  writeRecord(xml, "Cfg", cfg);
}

void gaugeStartup(ZAM::XMLReader& gauge_file_xml, ZAM::XMLReader& gauge_xml,
                  ZAM::multi1d<ZAM::LatticeColorMatrix>& u, Cfg_t& cfg);

}  // namespace Veltra

#endif
