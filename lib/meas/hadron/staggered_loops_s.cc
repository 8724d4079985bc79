// The accumulators of the staggered noise estimates (see staggered_loops_s.h).
#include "meas/hadron/staggered_loops_s.h"

#include <cmath>
#include <vector>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "util/ft/sftmom.h"

namespace Veltra {

namespace {

// The three elem() calls peel off the nested site, spin and colour wrappers to reach the plain
// complex number.
double re(const ZAM::Complex& z) { return z.elem().elem().elem().real(); }
double im(const ZAM::Complex& z) { return z.elem().elem().elem().imag(); }

// "SHIFT" with the option's name; nothing for a value outside the four.
void writeShift(ZAM::XMLWriter& xml, Stag_shift_option option) {
  // The range test relies on the enumerators running from 0 to 3 without a gap. It comes first
  // because stagShiftOptionName ends the job on another value, which would cut the dump short.
  if (option >= NON_GAUGE_INVAR && option <= SYM_GAUGE_INVAR)
    ZAM::write(xml, "SHIFT", stagShiftOptionName(option));
}

// "MEAN" / name holding the means and "ERROR" / name the real-part errors.
void writeMeanAndError(ZAM::XMLWriter& xml, const std::string& mean, const std::string& error,
                       const std::string& name, const ZAM::multi1d<ZAM::Complex>& means,
                       const ZAM::multi1d<ZAM::Real>& err_re) {
  // The means are written as complex numbers, the errors for the real part alone.
  ZAM::push(xml, mean);
  ZAM::write(xml, name, means);
  ZAM::pop(xml);
  ZAM::push(xml, error);
  ZAM::write(xml, name, err_re);
  ZAM::pop(xml);
}

// Row `sample` of a table.
ZAM::multi1d<ZAM::Complex> rowOf(const ZAM::multi2d<ZAM::Complex>& table, int sample) {
  // size1 is the length of a row, the number of time slices; the first index selects the sample.
  ZAM::multi1d<ZAM::Complex> row(table.size1());
  for (int t = 0; t < table.size1(); ++t) row[t] = table(sample, t);
  return row;
}

// Starting from zero gives a defined value to a sample that is never filled: stoch_var counts it
// as a row of zeros.
ZAM::multi2d<ZAM::Complex> zeroTable(int rows, int cols) {
  ZAM::multi2d<ZAM::Complex> t(rows, cols);
  t = ZAM::zero;
  return t;
}
// traceLoops adds to the running sums, so they have to start at zero.
ZAM::multi1d<ZAM::Complex> zeroRow(int n) {
  ZAM::multi1d<ZAM::Complex> r(n);
  r = ZAM::zero;
  return r;
}

}  // namespace

// On entry sum holds the totals over the samples, on return their means, so it is called once,
// after the last sample. The samples themselves are not changed. Real and imaginary parts are
// treated as two separate real quantities.
void stoch_var(ZAM::multi1d<ZAM::Complex>& sum, const ZAM::multi2d<ZAM::Complex>& samples,
               ZAM::multi1d<ZAM::Real>& err_re, ZAM::multi1d<ZAM::Real>& err_im,
               int time_extent, int n_samples) {
  // The error divides by sqrt(N - 1), which is zero for a single sample.
  if (n_samples < 2)
    ZAM::fatal("stoch_var: an error needs at least 2 samples, not ", n_samples);
  // Larger arrays are accepted; entries past time_extent and n_samples are neither read nor
  // written.
  if (sum.size() < time_extent || err_re.size() < time_extent || err_im.size() < time_extent ||
      samples.size2() < n_samples || samples.size1() < time_extent)
    ZAM::fatal("stoch_var: the arrays hold fewer than ", time_extent, " slices or ", n_samples,
               " samples");
  const double N = n_samples;
  for (int t = 0; t < time_extent; ++t) {
    const double m_re = re(sum[t]) / N;
    const double m_im = im(sum[t]) / N;
    sum[t] = ZAM::cmplx(ZAM::Real(m_re), ZAM::Real(m_im));
    double s_re = 0, s_im = 0;
    for (int i = 0; i < n_samples; ++i) {
      const double x = re(samples(i, t));
      const double y = im(samples(i, t));
      s_re += x * x;
      s_im += y * y;
    }
    // Mean of the squares minus the square of the mean. For samples 1, 2, 3 the mean is 2 and this
    // is 14/3 - 4 = 0.667; times 1/sqrt(2) after the root, the error of the mean is 0.577.
    const double v_re = s_re / N - m_re * m_re;
    const double v_im = s_im / N - m_im * m_im;
    const double scale = 1.0 / std::sqrt(N - 1.0);
    // Rounding can leave a tiny negative difference when the samples are nearly equal; it is taken
    // as zero so that the root does not give NaN.
    err_re[t] = scale * std::sqrt(v_re > 0 ? v_re : 0.0);
    err_im[t] = scale * std::sqrt(v_im > 0 ? v_im : 0.0);
  }
}

std::string measName(int sample) {
  std::string digits = std::to_string(sample);
  // Sample 7 becomes Meas000007, and numbers of six or more digits stay whole. The test is needed
  // because 6 - size() is unsigned and would wrap for longer numbers.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return "Meas" + digits;
}

// ---- what both accumulators share --------------------------------------------------

staggered_noise_accumulator::staggered_noise_accumulator(
    const char* who, int t_extent, int samples, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
    Stag_shift_option shift)
    : time_extent(t_extent), n_samples(samples), shift_type(shift) {
  if (u.size() != ZAM::Nd)
    ZAM::fatal("staggered_hadron_corr: input guage config has wrong number of dimensions ",
               u.size());
  if (time_extent < 1 || n_samples < 1)
    ZAM::fatal(who, ": time_extent ", time_extent, " and n_samples ", n_samples,
               " must both be at least 1");
  links = u;
  // Divides the lattice into sets of equal x_3. traceLoops uses the set number of a site as its
  // time slice.
  slices.make(TimeSliceFunc(3));
}

// Only the symmetric covariant shift is defined for the loops.
ZAM::LatticeStaggeredFermion staggered_noise_accumulator::shift_deltaProp(
    ZAM::multi1d<int>& delta, const ZAM::LatticeStaggeredFermion& chi) {
  // No case below the first returns a value: fatal ends the job, so control never runs from one
  // refused option into the next.
  switch (shift_type) {
    case SYM_GAUGE_INVAR:
      return shiftDeltaPropCov(delta, chi, links, true);
    case NON_GAUGE_INVAR:
    case GAUGE_INVAR:
      ZAM::fatal("ERROR SHIFT: GI");
    case SYM_NON_GAUGE_INVAR:
      ZAM::fatal("ERROR SHIFT: SNGI");
    default:
      ZAM::fatal("Shift type ", static_cast<int>(shift_type), " unsupported.");
  }
}

// Turns the corner index into an offset vector, for example 7 into (1,1,1,0), and shifts by it
// with the links stored at construction.
ZAM::LatticeStaggeredFermion staggered_noise_accumulator::shiftToCorner(
    int corner, const ZAM::LatticeStaggeredFermion& chi) {
  ZAM::multi1d<int> delta(ZAM::Nd);
  PropIndexTodelta(corner, delta);
  return shift_deltaProp(delta, chi);
}

// The tables are sized by the time_extent given to the constructor, while traceLoops indexes them
// by the lattice's own time coordinate, so the two must agree. Samples count from 0: with
// n_samples = 10 the last valid one is 9.
void staggered_noise_accumulator::checkRow(const std::string& who, int sample) const {
  const int L3 = ZAM::Layout::lattSize()[3];
  if (L3 != time_extent)
    ZAM::fatal(who, ": the lattice has ", L3, " time slices, the tables ", time_extent);
  if (sample < 0 || sample >= n_samples)
    ZAM::fatal(who, ": sample ", sample, " lies outside 0..", n_samples - 1);
}

LoopTrace staggered_noise_accumulator::traceInto(const ZAM::LatticeStaggeredFermion& a,
                                                 const ZAM::LatticeStaggeredFermion& b,
                                                 const ZAM::LatticeInteger* sign,
                                                 const std::string& who,
                                                 ZAM::multi2d<ZAM::Complex>& table,
                                                 ZAM::multi1d<ZAM::Complex>& sum) {
  // Computes nothing and copies no field: the trace records addresses, the owner and the table and
  // sum to fill. The scale is off by default; a caller that needs one sets scaled and scale
  // afterwards.
  return LoopTrace{&a, &b, sign, false, ZAM::Real(1), this, &who, &table, &sum};
}

// The site values are those of the expression scale * (sign * <a, b>) and
// each slice sums them in site order, as a reduction over the time-slice
// set does, so a fused pass gives the words of one reduction per loop.
void traceLoops(int sample, const LoopTrace* traces, int n) {
  if (n < 1) return;
  // Every trace is checked before anything is summed or stored, so a bad sample number leaves no
  // table half filled. It also proves that each owner has the lattice's time extent, which lets
  // the first owner's T and slice sets serve them all.
  for (int k = 0; k < n; ++k) traces[k].owner->checkRow(*traces[k].who, sample);
  typedef ZAM::Complex::Subtype_t Value;
  const int T = traces[0].owner->time_extent;
  // One block of T slices per trace: slice t of trace k sits at k * T + t. With T = 4, slice 3 of
  // the second trace is entry 7.
  std::vector<Value> sums(static_cast<size_t>(n) * static_cast<size_t>(T));
  for (Value& v : sums) ZAM::zero_rep(v);
  const ZAM::multi1d<int>& slice = traces[0].owner->slices.latticeColoring();
  const int V = ZAM::Layout::sitesOnNode();
  for (int i = 0; i < V; ++i) {
    // Starts at this site's slice in the block of trace 0; adding T moves to the same slice in the
    // next trace's block.
    Value* row = &sums[static_cast<size_t>(slice[i])];
    for (int k = 0; k < n; ++k, row += T) {
      const LoopTrace& tr = traces[k];
      // Conjugates a, not b, so swapping the two fields of a trace would conjugate the result.
      Value z = ZAM::localInnerProduct(tr.a->elem(i), tr.b->elem(i));
      // Sign first, then scale, the order of the expression above; changing it could alter the
      // rounding. A null sign means a factor of one.
      if (tr.sign) z = tr.sign->elem(i) * z;
      if (tr.scaled) z = tr.scale.elem() * z;
      *row += z;
    }
  }
  for (int k = 0; k < n; ++k) {
    Value* row = &sums[static_cast<size_t>(k) * static_cast<size_t>(T)];
    // So far each node has summed its own sites; this adds the nodes together, so every node must
    // make the call with the same traces in the same order. The length is counted in doubles: with
    // T = 32 and two doubles per Value it is 64.
    ZAM::Internal::globalSumArray(reinterpret_cast<double*>(row),
                                  T * static_cast<int>(sizeof(Value) / sizeof(double)));
    // The table row is replaced but the running sum grows, so each sample should be filled once;
    // filling it again would leave its earlier values in the sum.
    for (int t = 0; t < T; ++t) {
      (*traces[k].table)(sample, t).elem() = row[t];
      (*traces[k].sum)[t].elem() += row[t];
    }
  }
}

// ---- staggered_loops --------------------------------------------------------------

staggered_loops::staggered_loops(int t_extent, int samples,
                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                 Stag_shift_option shift)
    : staggered_noise_accumulator("staggered_loops", t_extent, samples, u, shift) {
  // The shared base has already checked that both extents are at least 1, so neither table is
  // empty.
  corr_samples = zeroTable(n_samples, time_extent);
  corr_sum = zeroRow(time_extent);
}

staggered_loops::~staggered_loops() {}

LoopTrace staggered_loops::traceWith(const ZAM::LatticeStaggeredFermion& a,
                                     const ZAM::LatticeStaggeredFermion& b,
                                     const ZAM::LatticeInteger* sign) {
  // Binds the trace to this object's table and sum, so traceLoops can fill several loops in one
  // pass and still store each in its own place.
  return traceInto(a, b, sign, group_name, corr_samples, corr_sum);
}

// Writes the raw slice values of one sample. It does not touch the sums, so it can be called
// between computes, once that sample has been filled.
void staggered_loops::dump(ZAM::XMLWriter& xml, int& sample) {
  ZAM::push(xml, group_name);
  ZAM::push(xml, measName(sample));
  ZAM::write(xml, element_name, rowOf(corr_samples, sample));
  ZAM::pop(xml);
  ZAM::pop(xml);
}

// The closing dump, for use after the last compute: stoch_var turns corr_sum into means in place.
// It divides by n_samples, not by the number of rows filled, and ends the job for one sample,
// which the constructor accepts.
void staggered_loops::dump(ZAM::XMLWriter& xml) {
  ZAM::multi1d<ZAM::Real> err_re(time_extent), err_im(time_extent);
  stoch_var(corr_sum, corr_samples, err_re, err_im, time_extent, n_samples);
  ZAM::push(xml, group_name);
  writeShift(xml, shift_type);
  writeMeanAndError(xml, "Mean", "MeanError", element_name, corr_sum, err_re);
  ZAM::pop(xml);
}

// ---- stoch_conn_corr --------------------------------------------------------------

stoch_conn_corr::stoch_conn_corr(int t_extent, int samples,
                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                 Stag_shift_option shift)
    : staggered_noise_accumulator("stoch_conn_corr", t_extent, samples, u, shift) {
  // Each of the two correlators has its own table and sum, with the same shape.
  corr1_samples = zeroTable(n_samples, time_extent);
  corr2_samples = zeroTable(n_samples, time_extent);
  corr1_sum = zeroRow(time_extent);
  corr2_sum = zeroRow(time_extent);
}

stoch_conn_corr::~stoch_conn_corr() {}

LoopTrace stoch_conn_corr::trace1(const ZAM::LatticeStaggeredFermion& a,
                                  const ZAM::LatticeStaggeredFermion& b,
                                  const ZAM::LatticeInteger* sign) {
  // Both traces carry the same group_name for messages; the table and sum passed here are what
  // separate the first correlator from the second.
  return traceInto(a, b, sign, group_name, corr1_samples, corr1_sum);
}

LoopTrace stoch_conn_corr::trace2(const ZAM::LatticeStaggeredFermion& a,
                                  const ZAM::LatticeStaggeredFermion& b,
                                  const ZAM::LatticeInteger* sign) {
  return traceInto(a, b, sign, group_name, corr2_samples, corr2_sum);
}

// Both correlators of a sample go into the same measurement group, told apart by their element
// names.
void stoch_conn_corr::dump(ZAM::XMLWriter& xml, int& sample) {
  ZAM::push(xml, group_name);
  ZAM::push(xml, measName(sample));
  ZAM::write(xml, element_name1, rowOf(corr1_samples, sample));
  ZAM::write(xml, element_name2, rowOf(corr2_samples, sample));
  ZAM::pop(xml);
  ZAM::pop(xml);
}

void stoch_conn_corr::dump(ZAM::XMLWriter& xml) {
  ZAM::multi1d<ZAM::Real> e1_re(time_extent), e1_im(time_extent);
  ZAM::multi1d<ZAM::Real> e2_re(time_extent), e2_im(time_extent);
  // The two correlators are averaged independently, and no combined error is formed. The imaginary
  // errors are computed because stoch_var fills both arrays, but they are not written.
  stoch_var(corr1_sum, corr1_samples, e1_re, e1_im, time_extent, n_samples);
  stoch_var(corr2_sum, corr2_samples, e2_re, e2_im, time_extent, n_samples);
  ZAM::push(xml, group_name);
  writeShift(xml, shift_type);
  writeMeanAndError(xml, "Mean1", "MeanError1", element_name1, corr1_sum, e1_re);
  writeMeanAndError(xml, "Mean2", "MeanError2", element_name2, corr2_sum, e2_re);
  ZAM::pop(xml);
}

}  // namespace Veltra
