// SHELL_SOURCE in the fermion source and sink smearing factory: turns a
// built fermion source into a shell source in place, with a displacement
// (MINUS) and a quark smearing on a link-smeared copy of the links, in the
// order quark_smear_lastP chooses. (Another kind than the shell source
// construction of the same key.)
//
//  Params  quark_smear_lastP (true: displace first, smear last),
//      smearing_group, displacement_group, link_smearing_group (GroupXML_t),
//      j_decay (kept, written back, not used); true, empty and -1 when
//      default-constructed. Read from the Source group at path: version 1,
//      2 or 3 (another prints "Params: parameter version N unsupported."
//      and ends the job through ZAM::fatal); quark_smear_lastP true unless
//      version 3 reads it; the displacement as for the shell source; then the
//      required SmearingParam, the optional LinkSmearing and the required
//      j_decay. Reader failures pass through. writeXML(xml, name): version
//      3, SourceType "SHELL_SOURCE", the texts of the quark-smearing,
//      displacement and link-smearing groups (as they stand, without an XML
//      declaration), j_decay and quark_smear_lastP.
//  SourceSmearing  keeps the Params and a copy of the gauge field,
//      link-smeared once when it is made. operator()(psi) makes the fermion
//      quark smearing and displacement anew and applies them in the chosen
//      order; nothing is printed; a text exception there prints
//      "SHELL_SOURCE: Caught Exception smearing: " and the text and ends the
//      job through ZAM::fatal.
//  createFerm(xml, path, u), registerAll()  the creation function (failures
//      of the reading and of the link smearing pass through) and the
//      first-time registration (the link smearings, the quark smearings,
//      the displacements, then "SHELL_SOURCE" in the fermion source and sink
//      smearing factory).
#ifndef VELTRA_SH_SOURCE_SMEARING_H
#define VELTRA_SH_SOURCE_SMEARING_H

#include <string>

#include "io/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace ShellQuarkSourceSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  bool quark_smear_lastP = true;
  GroupXML_t smearing_group;
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
  int j_decay = -1;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

class SourceSmearing : public LinkSmearedSourceSink<ZAM::LatticeFermion, Params> {
 public:
  using LinkSmearedSourceSink::LinkSmearedSourceSink;
  void operator()(ZAM::LatticeFermion& psi) const override;
};

QuarkSourceSink<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace ShellQuarkSourceSmearingEnv

}  // namespace Veltra

#endif
