// The base of the staggered meson two-point correlators: a table of complex
// correlators (one row per meson operator, one entry per absolute time
// slice), the XML name of each row, a copy of the gauge field and the way a
// propagator is moved across the unit hypercube.
//
// Stag_shift_option  how shift_deltaProp moves a propagator: plain forward
//     (NON_GAUGE_INVAR), gauge-covariant forward (GAUGE_INVAR), plain
//     symmetric (SYM_NON_GAUGE_INVAR), gauge-covariant symmetric
//     (SYM_GAUGE_INVAR); stagShiftOption(gauge, sym) is (gauge ? 1 : 0) +
//     (sym ? 2 : 0), stagShiftOptionName the enumerator's name.
//
// staggered_hadron_corr(time_extent, n_rows, links, shift_type)  sizes the
//     table n_rows x time_extent (zeroed) and keeps a copy of the four link
//     fields. A gauge field of other than four directions ends the job
//     ("staggered_hadron_corr: input guage config has wrong number of
//     dimensions N"), as do time_extent < 1 and n_rows < 1.
// compute(corner_props, j_decay)  fills the table (derived classes).
// dump(t_source, xml)  writes the group `group_name` holding, for each of
//     the first n_rows rows in order, the group row_names[r] with one
//     element `element_name`: the real parts of the row, entry k the time
//     slice (t_source + k) mod time_extent, 15 significant digits. The
//     imaginary parts are not written; the table is not changed. Ends the
//     job when t_source lies outside 0..time_extent-1 or the rows hold
//     other than time_extent slices. Collective output.
// shift_deltaProp(delta, src)  src moved by the hypercube offset delta as
//     shift_type selects (stag_prop_shifts_s.h; the covariant forms with a
//     copy of the links); another shift_type ends the job ("Shift type N
//     unsupported."). Collective.
// table(), rowNames()  what compute filled, for callers that read it.
//
// Derived classes share two pieces: the eight-corner scheme (each row a
// time-slice sum of sign * sign fields * a colour trace of the corner
// propagators, computeCornerRows) and the time-slice sums of one site
// field (timeSliceSums).
#ifndef VELTRA_STAGGERED_HADRON_CORR_S_H
#define VELTRA_STAGGERED_HADRON_CORR_S_H

#include <string>
#include <vector>

#include "zam.h"

namespace Veltra {

enum Stag_shift_option {
  NON_GAUGE_INVAR = 0,
  GAUGE_INVAR = 1,
  SYM_NON_GAUGE_INVAR = 2,
  SYM_GAUGE_INVAR = 3
};

Stag_shift_option stagShiftOption(bool gauge_shift, bool sym_shift);
// The enumerator's name; another value ends the job as shift_deltaProp does.
std::string stagShiftOptionName(Stag_shift_option option);

class staggered_hadron_corr {
 public:
  staggered_hadron_corr(int time_extent, int n_rows,
                        const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                        Stag_shift_option shift_type);
  virtual void compute(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props,
                       int j_decay) = 0;
  virtual ~staggered_hadron_corr();

  void dump(int t_source, ZAM::XMLWriter& xml);
  ZAM::LatticeStaggeredPropagator shift_deltaProp(ZAM::multi1d<int>& delta,
                                                  const ZAM::LatticeStaggeredPropagator& src);

  const ZAM::multi2d<ZAM::Complex>& table() const { return corr_table; }
  const ZAM::multi1d<std::string>& rowNames() const { return row_names; }

 protected:
  // A sign field of one row: alpha(mu) or beta(mu) of StagPhases.
  struct SignField {
    enum Kind { ALPHA, BETA } kind;
    int mu;
  };
  // The site form of a row: L = tr[G0^+ G0], A = tr[S G^+], B = tr[S^+ G],
  // S = shift_deltaProp(delta, G0), G the corner propagator of delta.
  enum class CornerForm { L, A, B };
  struct CornerRow {
    const char* name;  // nullptr: the row keeps its name
    int delta[4];
    int sign;
    std::vector<SignField> signs;
    CornerForm form;
  };

  // Checks corner_props (eight entries) and j_decay (3), naming `who` in the
  // messages; sizes the table 16 x L3 (zeroed) and fills row r from rows[r].
  void computeCornerRows(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& corner_props, int j_decay,
                         const char* who, const std::vector<CornerRow>& rows);
  // Ends the job unless j_decay is 3: "WHO: j_decay must be 3 for just now.
  // It is N".
  static void requireTimeDirection3(int j_decay, const char* who);
  // The sign fields' product times sign, as a site factor.
  static ZAM::LatticeInteger signProduct(int sign, const std::vector<SignField>& signs);
  // The sums of c over the time slices x_3 = 0 .. L3 - 1.
  static ZAM::multi1d<ZAM::Complex> timeSliceSums(const ZAM::LatticeComplex& c);

  ZAM::multi2d<ZAM::Complex> corr_table;
  std::string group_name;
  std::string element_name;
  ZAM::multi1d<std::string> row_names;
  ZAM::multi1d<ZAM::LatticeColorMatrix> links;
  int time_extent;
  int n_rows;
  Stag_shift_option shift_type;
};

}  // namespace Veltra

#endif
