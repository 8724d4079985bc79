// POINT_SINK: the sink smearing that keeps the sink point-like: only an
// optional displacement, with PLUS, along a link-smeared copy of the links;
// for propagators and fermions.
//
//  Params  displacement_group, link_smearing_group (GroupXML_t; empty when
//      default-constructed). Read from the Sink group at path: version 1 or
//      2 (another prints "Params: parameter version N unsupported." and
//      ends the job through ZAM::fatal); version 1 turns the optional
//      disp_length and disp_dir (0 when absent; disp_dir 0..3) into a
//      SIMPLE_DISPLACEMENT group and ignores a Displacement element, version 2
//      reads the optional Displacement group (default NONE); then the optional
//      LinkSmearing group (default NONE). Reader failures pass through.
//      writeXML(xml, path): the group path holding version 2, SinkType
//      "POINT_SINK" and the texts of the link-smearing and the displacement
//      groups, inserted as they stand (without an XML declaration).
//  SinkSmear<T>  keeps the Params and a copy of the gauge field,
//      link-smeared once when it is made. operator()(quark) (the propagator
//      kind first prints "Point sink") makes the displacement of the field
//      type anew and applies it with PLUS; a text exception there prints
//      "POINT_SINK: Caught Exception in displacement: " and the text and
//      ends the job through ZAM::fatal.
//  createProp, createFerm (xml, path, u)  the creation functions; failures
//      of the reading and of the link smearing pass through.
//  registerAll()  the first call registers the link smearings and the
//      displacements, then "POINT_SINK" in the propagator and the fermion
//      source and sink smearing factories; the AND of the results.
#ifndef VELTRA_PT_SINK_SMEARING_H
#define VELTRA_PT_SINK_SMEARING_H

#include <string>

#include "io/xml_group_reader.h"
#include "meas/smear/quark_source_sink.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace PointQuarkSinkSmearingEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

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

}  // namespace PointQuarkSinkSmearingEnv

}  // namespace Veltra

#endif
