// The QQQ measurement (see inline_qqq_w.h).
#include "meas/inline/hadron/inline_qqq_w.h"

#include <vector>

#include "io/seqprop_io.h"
#include "meas/hadron/barcomp_w.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineQQQEnv {
const std::string name = "QQQ";
bool registerAll() { return registerMeasurement<InlineQQQ>(name); }
}  // namespace InlineQQQEnv

const MeasurementShape& InlineQQQ::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineQQQEnv::name, "qqq").readPrefix("InlineQQQParams: ");
  return s;
}

namespace {
const GuardWords kPropWords = {": caught dynamic cast error", ": error message: "};
}

void InlineQQQ::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();
  ZARIR::cout << key << ": Generalized propagator generation" << std::endl;
  spin_block_meas::writeBlockHead(run, params.named_obj.gauge_id, 4);

  const ZAM::multi1d<std::string>& ids = params.named_obj.prop_ids;
  // barcomp below indexes q[0], q[1] and q[2] with no further test, so the count is settled here,
  // before any propagator is fetched.
  if (ids.size() != 3) ZAM::fatal("Error on input params - expecting 3 buffers");
  ZAM::write(xml, "propIds", ids);
  ZAM::write(xml, "barcompFile", params.named_obj.file);

  QQQBarcomp_t header;
  // Propagator_input is written while this is still false. The rotation below takes the same
  // field, and the record writer at the end reads it after that step.
  header.Dirac_basis = false;
  std::vector<ZAM::LatticePropagator> q;
  spin_block_meas::fetchBlockProps(run, ids, kPropWords, true, q, header.forward_props);
  write(xml, "Propagator_input", header);

  // The boundary, decay direction and source slice of the first propagator.
  const ZAM::multi1d<int> bc = getFermActBoundary(header.forward_props[0].prop_header.fermact);
  const spin_block_meas::BlockReference ref =
      spin_block_meas::blockReference(key, ids[0], header.forward_props[0], bc);
  const SftMom phases(0, true, ref.j_decay);
  // The norms are taken ahead of the rotation, which works in place on q; moved below it, they
  // would describe the rotated copies.
  spin_block_meas::writeNormGroups(xml, q, phases);

  spin_block_meas::rotateToDirac(params.param.Dirac_basis, header.Dirac_basis, q);

  ZAM::multiNd<ZAM::Complex> blocks;
  // The order of q follows prop_ids, so swapping two ids in the input changes which quark each
  // spin pair belongs to.
  barcomp(blocks, q[0], q[1], q[2], phases, ref.t0, ref.bc_spec);
  ZAM::multi1d<ZAM::Complex> flat;
  // Flattening puts time fastest and the six spin indices outside it: with Lt = 8, a to e all 0, f
  // = 1 and t = 2, the element is 1*8+2 = 10.
  convertBarcomp(flat, blocks, ref.j_decay);

  spin_block_meas::writeBlockFile(
      key, params.named_obj.file, "qqq", "QQQ",
      [&](ZAM::XMLWriter& rec) { write(rec, ".", header); }, run.gaugeXML(), flat);
}

}  // namespace Veltra
