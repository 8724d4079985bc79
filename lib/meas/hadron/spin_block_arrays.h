// What the open-spin blocks (barcomp_w.h, mescomp_w.h, qqq_w.h, qqbar_w.h)
// share: the zero-momentum set of time slices the arrays' sums run over,
// the arrays' filling and flat form, and the record XML of one momentum.
//
// sliceSumsOf(phases)  the set of momentum 0 alone (averaged) along the
//     decay direction of phases: the blocks take no momentum phase, whatever
//     momenta phases holds.
// fillBlockArray(blocks, spin_indices, Nt, value)  resizes blocks to
//     spin_indices extents 4 and a last extent Nt, and stores value(c, t) at
//     the position c * Nt + t (c the spin indices' own row-major number).
// momentumRecordXML(rec, group, phases, m, type, sink)  the group `group`
//     holding mom (the components of momentum m of phases, one list),
//     type and sink.
// flattenBlockArray(flat, blocks, rank)  flat becomes the values of blocks
//     in storage order, the last index (the time slice) fastest; blocks must
//     have the rank given, otherwise the job ends (ZAM::fatalLocal) with
//     "multiNd: improper rank of array indices".
#ifndef VELTRA_SPIN_BLOCK_ARRAYS_H
#define VELTRA_SPIN_BLOCK_ARRAYS_H

#include <functional>
#include <string>

#include "util/ft/sftmom.h"
#include "util/site/site_complex.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {
namespace spin_block_detail {

SftMom sliceSumsOf(const SftMom& phases);

void fillBlockArray(ZAM::multiNd<ZAM::Complex>& blocks, int spin_indices, int Nt,
                    const std::function<SiteMath::Cplx(int c, int t)>& value);

void momentumRecordXML(ZAM::XMLBufferWriter& rec, const std::string& group, const SftMom& phases,
                       int m, const std::string& type, const std::string& sink);

void flattenBlockArray(ZAM::multi1d<ZAM::Complex>& flat, const ZAM::multiNd<ZAM::Complex>& blocks,
                       int rank);

}  // namespace spin_block_detail
}  // namespace Veltra

#endif
