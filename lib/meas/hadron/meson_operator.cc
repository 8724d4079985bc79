// The stochastic meson operator record (see meson_operator.h).
#include "meas/hadron/meson_operator.h"

#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

// Fills, flattens and describes the meson operator record. mesonInsertions builds one table per
// gamma matrix from the left and right fields, serialize packs the tables behind a three-entry
// header of extents, and write puts only the parameters into XML. A reader of the flat array
// therefore relies on the header and the fixed loop order to find a value.
ZAM::Complex pair(double re, double im) { return ZAM::cmplx(ZAM::Real(re), ZAM::Real(im)); }

}  // namespace

ZAM::multi1d<ZAM::Complex> MesonOperator_t::serialize() const {
  const int n = insertions.size();
  int R = 0, K = 0, M = 0, T = 0;
  if (n > 0) {
    R = insertions[0].op.size2();
    K = insertions[0].op.size1();
    // Element (0, 0) may be read only when the table has rows and columns; otherwise M and T stay
    // 0 and the check below fails.
    if (R > 0 && K > 0) {
      M = insertions[0].op(0, 0).elem.size2();
      T = insertions[0].op(0, 0).elem.size1();
    }
    // Walk every table first: the array is sized from the first entries.
    bool even = R > 0 && K > 0 && M > 0 && T > 0;
    // The flag in every loop condition stops the walk at the first mismatch, so a later table is
    // never indexed with extents it lacks.
    for (int g = 0; g < n && even; ++g) {
      const auto& op = insertions[g].op;
      even = op.size2() == R && op.size1() == K;
      for (int j = 0; j < R && even; ++j)
        for (int k = 0; k < K && even; ++k)
          even = op(j, k).elem.size2() == M && op(j, k).elem.size1() == T;
    }
    if (!even) ZAM::fatal("MesonOperator_t: uneven tables in serialization");
  }

  // For n = 16, R = K = 2, M = 1 and T = 8 this is 3 + 512 = 515 entries; without insertions the
  // product is 0 and just the header remains.
  ZAM::multi1d<ZAM::Complex> flat(3 + n * R * K * M * T);
  flat[0] = pair(n, 0);
  flat[1] = pair(R, K);
  flat[2] = pair(M, T);
  int at = 3;
  for (int g = 0; g < n; ++g)
    for (int j = 0; j < R; ++j)
      for (int k = 0; k < K; ++k) {
        const ZAM::multi2d<ZAM::Complex>& e = insertions[g].op(j, k).elem;
        for (int p = 0; p < M; ++p)
          for (int t = 0; t < T; ++t) flat[at++] = e(p, t);
      }
  return flat;
}

void write(ZAM::XMLWriter& xml, const std::string& name, const MesonOperator_t& op) {
  if (name != ".") ZAM::push(xml, name);
  ZAM::write(xml, "version", 1);
  ZAM::write(xml, "mom2_max", op.mom2_max);
  ZAM::write(xml, "j_decay", op.j_decay);
  ZAM::write(xml, "seed_l", op.seed_l);
  ZAM::write(xml, "seed_r", op.seed_r);
  ZAM::write(xml, "smearing_l", op.smearing_l);
  ZAM::write(xml, "smearing_r", op.smearing_r);
  if (name != ".") ZAM::pop(xml);
}

ZAM::multi1d<MesonOperator_t::MesonOperatorInsertion_t> mesonInsertions(
    const std::vector<ZAM::LatticeFermion>& left, const std::vector<ZAM::LatticeFermion>& right,
    const std::vector<int>& slices, const SftMom& phases) {
  ZAM::multi1d<MesonOperator_t::MesonOperatorInsertion_t> ins(ZAM::Ns * ZAM::Ns);
  const int R = left.size(), K = right.size();
  for (int g = 0; g < ins.size(); ++g) {
    ins[g].op.resize(R, K);
    // Gamma(g) right[k] once per insertion, not once per table entry.
    std::vector<ZAM::LatticeFermion> g_right(K);
    for (int k = 0; k < K; ++k) g_right[k] = ZAM::Gamma(g) * right[k];
    for (int j = 0; j < R; ++j) {
      // slices needs an entry for every left field, each a valid slice number of phases.
      const ZAM::UnorderedSubset& slice = phases.timeSliceSet()[slices[j]];
      for (int k = 0; k < K; ++k) {
        // The assignment below touches one slice only, so the field must start from zero for the
        // others to project to zero.
        ZAM::LatticeComplex c = ZAM::zero;
        c[slice] = ZAM::localInnerProduct(left[j], g_right[k]);
        ins[g].op(j, k).elem = phases.sft(c);
      }
    }
  }
  return ins;
}

}  // namespace Veltra
