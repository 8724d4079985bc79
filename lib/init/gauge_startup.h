// The gauge start-up of a run from its Cfg group (io/cfg_io.h).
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

#include "io/cfg_io.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

void gaugeStartup(ZAM::XMLReader& gauge_file_xml, ZAM::XMLReader& gauge_xml,
                  ZAM::multi1d<ZAM::LatticeColorMatrix>& u, Cfg_t& cfg);

}  // namespace Veltra

#endif
