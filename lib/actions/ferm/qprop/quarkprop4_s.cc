// The staggered quark-propagator driver (see quarkprop4_s.h).
#include "actions/ferm/qprop/quarkprop4_s.h"

#include <cmath>

#include "actions/ferm/qprop/quarkprop4_w.h"
#include "core/param_record.h"
#include "util/ferm/transf.h"

namespace Veltra {

namespace {

// One colour's entry Qprop (written only).
struct StaggeredQpropEntry {
  // The driver below fills this record by position, so the order of the members must match the
  // braces there: colour, count, residual.
  int color_source = 0;
  int n_count = 0;
  ZAM::Real resid = ZAM::Real(0.0);
  static const RecordLayout<StaggeredQpropEntry>& layout() {
    static const RecordLayout<StaggeredQpropEntry> l =
        RecordLayout<StaggeredQpropEntry>("StaggeredQpropEntry")
            .member("color_source", &StaggeredQpropEntry::color_source)
            .member("n_count", &StaggeredQpropEntry::n_count)
            .member("resid", &StaggeredQpropEntry::resid);
    return l;
  }
};

}  // namespace

void quarkProp4(ZAM::LatticeStaggeredPropagator& q_sol, ZAM::XMLWriter& xml_out,
                const ZAM::LatticeStaggeredPropagator& q_src,
                Handle<const SystemSolver<ZAM::LatticeStaggeredFermion>> qprop, double RsdCG,
                int& ncg_had) {
  ZAM::push(xml_out, "QuarkProp4");
  // The count starts afresh, so a caller that totals several propagators must add up the results
  // itself.
  ncg_had = 0;
  for (int color_source = 0; color_source < ZAM::Nc; ++color_source) {
    // psi is made anew for each colour, so nothing of one column's solution carries into the next
    // solve.
    ZAM::LatticeStaggeredFermion psi = ZAM::zero;
    ZAM::LatticeStaggeredFermion chi;
    PropToFerm(q_src, chi, color_source);

    const double norm = std::sqrt(ZAM::norm2(chi).elem().elem().elem().elem());
    const double factor = unitColumnFactor(norm);
    chi *= ZAM::Real(factor);

    const SystemSolverResults_t res = (*qprop)(psi, chi);
    ncg_had += res.n_count;
    writeRecord(xml_out, "Qprop", StaggeredQpropEntry{color_source, res.n_count, res.resid});
    // The entry is written before this check, which can end the job, so the numbers of a refused
    // solve have already gone to xml_out.
    requireSolvedColumn("quarkProp4", PropColumn::colorSpin(color_source, 0), res, norm > 0, RsdCG,
                        false);

    // The system is linear, so undoing the scale on the solution gives the answer for the original
    // column: a source of norm 4 is solved with factor 0.25 and psi is then multiplied by 4.
    psi *= ZAM::Real(1 / factor);
    FermToProp(psi, q_sol, color_source);
  }
  ZAM::pop(xml_out);
}

}  // namespace Veltra
