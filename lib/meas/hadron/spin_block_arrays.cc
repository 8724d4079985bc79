// The shared pieces of the open-spin block arrays (see spin_block_arrays.h).
#include "meas/hadron/spin_block_arrays.h"

#include "zam_init.h"
#include "zam_xmlio.h"

namespace Veltra {
namespace spin_block_detail {

// Stores complex blocks with several open spin indices and a time slice, lays them out flat for
// output, and writes the XML group that labels one momentum. Filling and flattening rely on the
// same storage order, with time running fastest, so a block's whole time series is contiguous. The
// block sums use a separate zero-momentum set that takes only the decay direction from the
// caller's momenta.
SftMom sliceSumsOf(const SftMom& phases) { return SftMom(0, true, phases.decayDir()); }

void fillBlockArray(ZAM::multiNd<ZAM::Complex>& blocks, int spin_indices, int Nt,
                    const std::function<SiteMath::Cplx(int c, int t)>& value) {
  ZAM::multi1d<int> extents(spin_indices + 1);
  for (int k = 0; k < spin_indices; ++k) extents[k] = 4;
  extents[spin_indices] = Nt;
  blocks.resize(extents);
  // With spin_indices 2 and Nt 8 there are 128 elements and 16 blocks, so value(3, 5) lands at 29.
  // Nt must not be zero, as it divides here.
  const int nblocks = blocks.numElem() / Nt;
  for (int c = 0; c < nblocks; ++c)
    for (int t = 0; t < Nt; ++t) {
      const SiteMath::Cplx v = value(c, t);
      blocks.getElem(c * Nt + t).elem().elem().elem() = ZAM::RComplex<double>(v.re, v.im);
    }
}

void momentumRecordXML(ZAM::XMLBufferWriter& rec, const std::string& group, const SftMom& phases,
                       int m, const std::string& type, const std::string& sink) {
  ZAM::push(rec, group);
  ZAM::write(rec, "mom", phases.momentum(m));
  ZAM::write(rec, "type", type);
  ZAM::write(rec, "sink", sink);
  ZAM::pop(rec);
}

void flattenBlockArray(ZAM::multi1d<ZAM::Complex>& flat, const ZAM::multiNd<ZAM::Complex>& blocks,
                       int rank) {
  if (blocks.rank() != rank) ZAM::fatalLocal("multiNd: improper rank of array indices");
  flat.resize(blocks.numElem());
  for (int k = 0; k < blocks.numElem(); ++k) flat[k] = blocks.getElem(k);
}

}  // namespace spin_block_detail
}  // namespace Veltra
