// The accumulators of the staggered noise estimates: per sample one complex
// value per time slice, kept for all samples and turned into a mean and an
// error per slice.
//
// stoch_var(sum, samples, err_re, err_im, time_extent, n_samples)  for
//     each slice t: sum[t] becomes the mean sum[t] / N (N = n_samples) and
//     err_re[t], err_im[t] the standard errors of the mean of the real and
//     imaginary parts, sqrt(max(0, <x^2> - <x>^2) / (N - 1)). The variance
//     is clamped at zero so that identical samples give error 0, never
//     NaN. Requires n_samples >= 2 and time_extent values in every array
//     (fatal otherwise; the drivers refuse fewer samples where read).
//
// staggered_loops(time_extent, n_samples, u, shift_type)  one value
//     stream: corr_samples (n_samples x time_extent) and corr_sum, zeroed;
//     a copy of the four link fields (fatal, "staggered_hadron_corr: input
//     guage config has wrong number of dimensions N", for another count;
//     also time_extent < 1 and n_samples < 1). Derived classes set
//     group_name and element_name and fill row `sample` in compute, adding
//     it into corr_sum.
//   dump(xml, sample)  the checkpoint: group_name / "Meas" + the sample
//     number padded with zeros to six digits (longer numbers in full) /
//     element_name, the row as one "elem" (re, im) per slice.
//   dump(xml)  the final block: group_name holding "SHIFT" (the option's
//     name; nothing for a value outside 0..3), "Mean" / element_name (the
//     means, elem per slice) and "MeanError" / element_name (the real-part
//     errors, blank separated). Replaces corr_sum by the means: call once.
// stoch_conn_corr  two value streams (corr1_*, corr2_*), the same
//     construction; dump(xml, sample) writes group_name / "Meas" + sample
//     holding element_name1 and element_name2 with the sample's two rows;
//     dump(xml) writes "SHIFT", "Mean1", "MeanError1", "Mean2",
//     "MeanError2" with element_name1 and element_name2.
// measName(sample)  "Meas" + the six-digit sample number.
//
// LoopTrace, traceLoops(sample, traces, n)  several loops filled in one
//     pass over the sites: a LoopTrace (made by a loop kind, see
//     staggered_loop_kinds_s.h) names two fields a and b, an optional
//     sign field and an optional real factor, and the table it fills; the
//     site value scale (sign(x) <a, b>(x)) is summed per time slice in
//     site order, with one global sum per trace, into row `sample` of each
//     trace's table and added into its running sum. The checks of trace,
//     for every trace before the pass. Collective.
//
// What the derived loops share (protected):
//   shift_deltaProp(delta, chi)  chi moved by the hypercube offset delta:
//       with SYM_GAUGE_INVAR the symmetric gauge-covariant shift on the
//       object's links (shiftDeltaPropCov); the other options end the job
//       with "ERROR SHIFT: GI" (NON_GAUGE_INVAR, GAUGE_INVAR), "ERROR SHIFT:
//       SNGI" (SYM_NON_GAUGE_INVAR) or "Shift type N unsupported.", code 1,
//       before anything is computed. Collective. shiftToCorner(corner,
//       chi) is the same for the offset of a corner index 0..15.
//   traceWith(a, b, sign) (staggered_loops), trace1 and trace2 (stoch_conn_corr,
//       the first and the second table)  the LoopTrace of sign(x) <a, b>(x)
//       (sign null: +1) into the table; traceLoops fills it, fatal when the
//       lattice's time extent is not time_extent or sample lies outside
//       0..n_samples-1. The fields and the sign must outlive the trace.
#ifndef VELTRA_STAGGERED_LOOPS_S_H
#define VELTRA_STAGGERED_LOOPS_S_H

#include <string>

#include "meas/hadron/staggered_hadron_corr_s.h"
#include "zam.h"

namespace Veltra {

class staggered_noise_accumulator;

struct LoopTrace {
  const ZAM::LatticeStaggeredFermion* a;
  const ZAM::LatticeStaggeredFermion* b;
  const ZAM::LatticeInteger* sign;  // null: +1
  bool scaled;
  ZAM::Real scale;
  // The table and running sum the trace fills, their owner and its name.
  const staggered_noise_accumulator* owner;
  const std::string* who;
  ZAM::multi2d<ZAM::Complex>* table;
  ZAM::multi1d<ZAM::Complex>* sum;
};

void traceLoops(int sample, const LoopTrace* traces, int n);

void stoch_var(ZAM::multi1d<ZAM::Complex>& sum, const ZAM::multi2d<ZAM::Complex>& samples,
               ZAM::multi1d<ZAM::Real>& err_re, ZAM::multi1d<ZAM::Real>& err_im,
               int time_extent, int n_samples);

std::string measName(int sample);

// What both accumulators hold besides their tables: a copy of the links,
// the extents and the shift option, and the shift of their loops.
class staggered_noise_accumulator {
 protected:
  staggered_noise_accumulator(const char* who, int time_extent, int n_samples,
                              const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                              Stag_shift_option shift_type);
  ~staggered_noise_accumulator() {}
  ZAM::LatticeStaggeredFermion shift_deltaProp(ZAM::multi1d<int>& delta,
                                               const ZAM::LatticeStaggeredFermion& chi);
  ZAM::LatticeStaggeredFermion shiftToCorner(int corner, const ZAM::LatticeStaggeredFermion& chi);
  // A trace of sign <a, b> into table and sum (see traceLoops).
  LoopTrace traceInto(const ZAM::LatticeStaggeredFermion& a, const ZAM::LatticeStaggeredFermion& b,
                      const ZAM::LatticeInteger* sign, const std::string& who,
                      ZAM::multi2d<ZAM::Complex>& table, ZAM::multi1d<ZAM::Complex>& sum);

  ZAM::multi1d<ZAM::LatticeColorMatrix> links;
  int time_extent;
  int n_samples;
  Stag_shift_option shift_type;

 private:
  friend void traceLoops(int sample, const LoopTrace* traces, int n);
  // Fatal unless the lattice has time_extent slices and sample is a row.
  void checkRow(const std::string& who, int sample) const;
  // The time slice of every site of this node.
  ZAM::UnorderedSet slices;
};

class staggered_loops : protected staggered_noise_accumulator {
 public:
  staggered_loops(int time_extent, int n_samples, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  Stag_shift_option shift_type);
  virtual void compute(ZAM::LatticeStaggeredFermion& q_source,
                       ZAM::LatticeStaggeredFermion& psi, int sample) = 0;
  virtual ~staggered_loops();

  void dump(ZAM::XMLWriter& xml, int& sample);
  void dump(ZAM::XMLWriter& xml);

 protected:
  LoopTrace traceWith(const ZAM::LatticeStaggeredFermion& a, const ZAM::LatticeStaggeredFermion& b,
                      const ZAM::LatticeInteger* sign);

  ZAM::multi2d<ZAM::Complex> corr_samples;
  ZAM::multi1d<ZAM::Complex> corr_sum;
  std::string group_name;
  std::string element_name;
};

class stoch_conn_corr : protected staggered_noise_accumulator {
 public:
  stoch_conn_corr(int time_extent, int n_samples, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  Stag_shift_option shift_type);
  virtual void compute(ZAM::LatticeStaggeredFermion& q_source1,
                       ZAM::LatticeStaggeredFermion& q_source2,
                       ZAM::LatticeStaggeredFermion& psi1, ZAM::LatticeStaggeredFermion& psi2,
                       int sample) = 0;
  virtual ~stoch_conn_corr();

  void dump(ZAM::XMLWriter& xml, int& sample);
  void dump(ZAM::XMLWriter& xml);

 protected:
  // Traces into the first and the second table.
  LoopTrace trace1(const ZAM::LatticeStaggeredFermion& a, const ZAM::LatticeStaggeredFermion& b,
                   const ZAM::LatticeInteger* sign);
  LoopTrace trace2(const ZAM::LatticeStaggeredFermion& a, const ZAM::LatticeStaggeredFermion& b,
                   const ZAM::LatticeInteger* sign);

  ZAM::multi2d<ZAM::Complex> corr1_samples, corr2_samples;
  ZAM::multi1d<ZAM::Complex> corr1_sum, corr2_sum;
  std::string group_name, element_name1, element_name2;
};

}  // namespace Veltra

#endif
