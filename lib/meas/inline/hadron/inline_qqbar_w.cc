// The QQBAR measurement (see inline_qqbar_w.h).
#include "meas/inline/hadron/inline_qqbar_w.h"

#include <vector>

#include "io/seqprop_io.h"
#include "meas/hadron/mescomp_w.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineQQbarEnv {
// Builds meson blocks from two stored propagators and writes them as one flat record. The run
// fetches the propagators with their headers, takes the source slice and decay direction from the
// first, records the norms, rotates the spin basis if asked, then contracts and writes. The header
// made on the way goes to both the XML output and the record.
const std::string name = "QQBAR";
bool registerAll() { return registerMeasurement<InlineQQbar>(name); }
}  // namespace InlineQQbarEnv

const MeasurementShape& InlineQQbar::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineQQbarEnv::name, "qqbar").readPrefix("InlineQQbarParams: ");
  return s;
}

void InlineQQbar::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  ZARIR::cout << key << ": generalized propagator generation" << std::endl;
  spin_block_meas::writeBlockHead(run, params.named_obj.gauge_id, 1);

  const ZAM::multi1d<std::string>& ids = params.named_obj.prop_ids;
  // Checked before q[0], q[1] and ids[0] are used below.
  if (ids.size() != 2) ZAM::fatal(key, ": Error on input params - expecting 2 filenames");
  ZAM::write(xml, "propIds", ids);
  ZAM::write(xml, "mescompFile", params.named_obj.file);

  QQbarMescomp_t header;
  header.Dirac_basis = false;
  std::vector<ZAM::LatticePropagator> q;
  spin_block_meas::fetchBlockProps(run, ids, kMapCallWords, false, q, header.forward_props);
  // Written ahead of rotateToDirac, whereas the record file gets the header as it stands
  // afterwards.
  write(xml, "Propagator_input", header);

  // The meson blocks take no boundary sign: the check needs only the
  // direction and the source slice, so the boundary given is neutral.
  ZAM::multi1d<int> no_bc(ZAM::Nd);
  no_bc = 0;
  const spin_block_meas::BlockReference ref =
      spin_block_meas::blockReference(key, ids[0], header.forward_props[0], no_bc);
  const SftMom phases(0, true, ref.j_decay);
  spin_block_meas::writeNormGroups(xml, q, phases);

  spin_block_meas::rotateToDirac(params.param.Dirac_basis, header.Dirac_basis, q);

  ZAM::multiNd<ZAM::Complex> blocks;
  mescomp(blocks, q[0], q[1], phases, ref.t0);
  ZAM::multi1d<ZAM::Complex> flat;
  // With Lt = 32, element a=1, b=0, c=0, d=2, t=3 lands at 66*32+3 = 2115 of 8192; with t0 = 30 it
  // belongs to slice 33 mod 32 = 1.
  convertMescomp(flat, blocks, ref.j_decay);

  spin_block_meas::writeBlockFile(
      key, params.named_obj.file, "qqbar", "QQbar",
      [&](ZAM::XMLWriter& rec) { write(rec, ".", header); }, run.gaugeXML(), flat);
}

}  // namespace Veltra
