// SHELL_SINK: the sink smearing by a quark smearing and a displacement (with
// PLUS), both on a link-smeared copy of the links, in the order the input
// chooses; for propagators and fermions.
//
//  Params  quark_smear_firstP (true: smear, then displace), smearing_group,
//      displacement_group, link_smearing_group (GroupXML_t; empty and true
//      when default-constructed). Read from the Sink group at path: version
//      1, 2 or 3 (another prints "Params: parameter version N unsupported."
//      and ends the job through ZAM::fatal); quark_smear_firstP is true unless
//      version 3 reads it (required there); the displacement as for the
//      point sink; then the required SmearingParam group (key wvf_kind) and
//      the optional LinkSmearing group. Reader failures pass through.
//      writeXML(xml, path): the group path holding version 3, SinkType
//      "SHELL_SINK", the texts of the quark-smearing, displacement and
//      link-smearing groups (as they stand, without an XML declaration),
//      then quark_smear_firstP.
//  SinkSmear<T>  keeps the Params and a copy of the gauge field,
//      link-smeared once when it is made. operator()(quark) makes the quark
//      smearing and the displacement of the field type anew (the
//      propagator kind printing "Shell sink", "Quark smearing type = " and
//      "Displacement type = " with the keys) and applies them in the chosen
//      order; a text exception there prints "SHELL_SINK: Caught Exception
//      smearing: " and the text and ends the job through ZAM::fatal.
//  createProp, createFerm (xml, path, u), registerAll()  as for the point
//      sink, registering the link smearings, the quark smearings and the
//      displacements first.
#ifndef VELTRA_SH_SINK_SMEARING_H
#define VELTRA_SH_SINK_SMEARING_H

#include <string>

#include "io/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace ShellQuarkSinkSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  bool quark_smear_firstP = true;
  GroupXML_t smearing_group;
  GroupXML_t displacement_group;
  GroupXML_t link_smearing_group;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

template <class T>
class SinkSmear : public LinkSmearedSourceSink<T, Params> {
 public:
  using LinkSmearedSourceSink<T, Params>::LinkSmearedSourceSink;
  void operator()(T& quark) const override;
};

QuarkSourceSink<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml, const std::string& path,
                                                    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);
QuarkSourceSink<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace ShellQuarkSinkSmearingEnv

}  // namespace Veltra

#endif
