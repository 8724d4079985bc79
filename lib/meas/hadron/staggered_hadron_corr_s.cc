// The staggered correlator base: the table, its output counted from the
// source time slice, the shift dispatch and the eight-corner scheme (see
// staggered_hadron_corr_s.h).
#include "meas/hadron/staggered_hadron_corr_s.h"

#include "meas/hadron/stag_prop_shifts_s.h"
#include "util/ft/sftmom.h"
#include "util/gauge/stag_phases_s.h"

namespace Veltra {

// Keeps a table of complex correlators, one row per channel and one column per time slice, and
// writes its real parts as XML. The constructor sizes and zeroes the table and takes the links.
// The corner scheme then resizes the table and fills it with sign-weighted contractions of a
// shifted origin propagator and the other corners, summed over each time slice. The shift option
// given at construction decides whether those shifts are plain or covariant, forward or symmetric.
Stag_shift_option stagShiftOption(bool gauge_shift, bool sym_shift) {
  return static_cast<Stag_shift_option>((gauge_shift ? 1 : 0) + (sym_shift ? 2 : 0));
}

std::string stagShiftOptionName(Stag_shift_option option) {
  switch (option) {
    case NON_GAUGE_INVAR:
      return "NON_GAUGE_INVAR";
    case GAUGE_INVAR:
      return "GAUGE_INVAR";
    case SYM_NON_GAUGE_INVAR:
      return "SYM_NON_GAUGE_INVAR";
    case SYM_GAUGE_INVAR:
      return "SYM_GAUGE_INVAR";
  }
  ZAM::fatal("Shift type ", static_cast<int>(option), " unsupported.");
}

staggered_hadron_corr::staggered_hadron_corr(int time_extent_, int n_rows_,
                                             const ZAM::multi1d<ZAM::LatticeColorMatrix>& links_,
                                             Stag_shift_option shift_type_)
    : time_extent(time_extent_), n_rows(n_rows_), shift_type(shift_type_) {
  if (time_extent < 1 || n_rows < 1)
    ZAM::fatal("staggered_hadron_corr: a table of ", n_rows, " rows of ", time_extent,
               " time slices holds nothing");
  corr_table.resize(n_rows, time_extent);
  corr_table = ZAM::zero;
  row_names.resize(n_rows);
  if (links_.size() != ZAM::Nd)
    ZAM::fatal("staggered_hadron_corr: input guage config has wrong number of dimensions ",
               links_.size());
  links.resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) links[mu] = links_[mu];
}

staggered_hadron_corr::~staggered_hadron_corr() {}

void staggered_hadron_corr::dump(int t_source, ZAM::XMLWriter& xml) {
  const int T = time_extent;
  if (t_source < 0 || t_source >= T)
    ZAM::fatal(group_name, ": the source time slice ", t_source, " lies outside 0..", T - 1);
  // Here size2 counts rows and size1 time slices. The table may hold more rows than n_rows, as
  // after computeCornerRows, and only the first n_rows are written; the time extent has to match
  // exactly.
  if (corr_table.size1() != T || corr_table.size2() < n_rows)
    ZAM::fatal(group_name, ": the correlators hold ", corr_table.size1(),
               " time slices but the time extent is ", T);
  ZAM::multi2d<ZAM::Real> from_source(n_rows, T);
  // Column 0 becomes the source slice. Adding T keeps the remainder from going negative: with T =
  // 8 and t_source = 6, t = 6 goes to 0 and t = 1 to 3.
  for (int r = 0; r < n_rows; ++r)
    for (int t = 0; t < T; ++t)
      from_source(r, (t - t_source + T) % T) = ZAM::real(corr_table(r, t));

  ZAM::push(xml, group_name);
  for (int r = 0; r < n_rows; ++r) {
    ZAM::push(xml, row_names[r]);
    ZAM::write(xml, element_name, from_source[r]);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

ZAM::LatticeStaggeredPropagator staggered_hadron_corr::shift_deltaProp(
    ZAM::multi1d<int>& delta, const ZAM::LatticeStaggeredPropagator& src) {
  switch (shift_type) {
    case NON_GAUGE_INVAR:
      return shiftDeltaProp(delta, src);
    case GAUGE_INVAR:
      return shiftDeltaPropCov(delta, src, links, false);
    case SYM_NON_GAUGE_INVAR:
      return shiftDeltaProp(delta, src, true);
    case SYM_GAUGE_INVAR:
      return shiftDeltaPropCov(delta, src, links, true);
  }
  ZAM::fatal("Shift type ", static_cast<int>(shift_type), " unsupported.");
}

void staggered_hadron_corr::requireTimeDirection3(int j_decay, const char* who) {
  if (j_decay != 3) ZAM::fatal(who, ": j_decay must be 3 for just now. It is ", j_decay);
}

ZAM::LatticeInteger staggered_hadron_corr::signProduct(int sign,
                                                       const std::vector<SignField>& signs) {
  // An empty list leaves the constant sign on every site. Each entry multiplies in one more phase
  // field, and a kind other than ALPHA is taken as beta.
  ZAM::LatticeInteger p = ZAM::Integer(sign);
  for (const SignField& s : signs)
    p *= s.kind == SignField::ALPHA ? StagPhases::alpha(s.mu) : StagPhases::beta(s.mu);
  return p;
}

ZAM::multi1d<ZAM::Complex> staggered_hadron_corr::timeSliceSums(const ZAM::LatticeComplex& c) {
  ZAM::UnorderedSet slices;
  slices.make(TimeSliceFunc(3));
  return ZAM::sumMulti(c, slices);
}

void staggered_hadron_corr::computeCornerRows(
    ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay, const char* who,
    const std::vector<CornerRow>& rows) {
  if (corner_props.size() != 8)
    ZAM::fatal(who, ": input quark props has the wrong number of elements. It should be 8 but is ",
               corner_props.size());
  requireTimeDirection3(j_decay, who);
  const int L3 = ZAM::Layout::lattSize()[3];
  // The table gets 16 rows whatever n_rows is, so at most 16 may be passed, and those not passed
  // stay zero. The names keep their constructor size, so a named row needs an index below n_rows.
  corr_table.resize(16, L3);
  corr_table = ZAM::zero;

  const ZAM::LatticeStaggeredPropagator& G0 = corner_props[0];
  ZAM::LatticeComplex c;
  for (size_t r = 0; r < rows.size(); ++r) {
    const CornerRow& row = rows[r];
    const ZAM::LatticeInteger P = signProduct(row.sign, row.signs);
    // The local form contracts the origin propagator with itself and ignores the row's delta.
    if (row.form == CornerForm::L) {
      c = P * localInnerProduct(G0, G0);
    } else {
      ZAM::multi1d<int> delta(ZAM::Nd);
      for (int mu = 0; mu < ZAM::Nd; ++mu) delta[mu] = row.delta[mu];
      const ZAM::LatticeStaggeredPropagator S = shift_deltaProp(delta, G0);
      // The offset also picks the partner corner: delta 1, 0, 1, 0 gives index 1 + 4 = 5. With
      // eight corners, delta[3] must be 0, since a 1 there would give an index of 8 or more.
      const ZAM::LatticeStaggeredPropagator& G = corner_props[deltaToPropIndex(delta)];
      // tr[S G^+] is the conjugate of tr[S^+ G], operation for operation.
      if (row.form == CornerForm::A)
        c = P * conj(localInnerProduct(S, G));
      else
        c = P * localInnerProduct(S, G);
    }
    const ZAM::multi1d<ZAM::Complex> s = timeSliceSums(c);
    for (int t = 0; t < L3; ++t) corr_table(static_cast<int>(r), t) = s[t];
    // A null name leaves the row's earlier name in place.
    if (row.name) row_names[static_cast<int>(r)] = row.name;
  }
}

}  // namespace Veltra
