// Baryon two-point functions (see barhqlq_w.h).
//
// Every site is handled in local copies of its spin-colour entries: the
// products with the sparse spin matrices, the diquarks (only the spin
// entries that the sparse factors can make non-zero) and the two trace
// forms, for all sixteen baryons at once and, with the backward pass, for
// the time-reversed propagators of the same site too. When both arguments
// are one field, the three diquarks of a spin matrix are one and are made
// once.
#include "meas/hadron/barhqlq_w.h"

#include <vector>

#include "meas/hadron/barspinmat_w.h"
#include "meas/hadron/hadron_sites.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

namespace Veltra {

using namespace hadron_detail;

namespace {

// One diquark matrix with what its products can make non-zero: the rows of
// sp (the contracted index of a diquark) and its columns (the first free
// index).
struct Diquark {
  SparseSpin sp;
  std::vector<int> rows, cols;
};

Diquark diquark(const ZAM::SpinMatrix& m) {
  Diquark d;
  d.sp = sparse(m);
  bool row[4] = {false, false, false, false}, col[4] = {false, false, false, false};
  for (const SpinEntry& e : d.sp) row[e.row] = col[e.col] = true;
  for (int s = 0; s < 4; ++s) {
    if (row[s]) d.rows.push_back(s);
    if (col[s]) d.cols.push_back(s);
  }
  return d;
}

void setZero(SiteProp& x) {
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) x.e[s][t][a][b] = Cplx();
}

// out = x sp
void timesRight(SiteProp& out, const SiteProp& x, const SparseSpin& sp) {
  setZero(out);
  for (const SpinEntry& e : sp)
    for (int r = 0; r < 4; ++r)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) out.e[r][e.col][a][b] += mul(x.e[r][e.row][a][b], e.v);
}

// out = sp x
void timesLeft(SiteProp& out, const SparseSpin& sp, const SiteProp& x) {
  setZero(out);
  for (const SpinEntry& e : sp)
    for (int c = 0; c < 4; ++c)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) out.e[e.row][c][a][b] += mul(e.v, x.e[e.col][c][a][b]);
}

// out = quarkContract13(A, B) for A = (.) sp and B = sp (.): the contracted
// index runs over the rows of sp, the first free index over its columns;
// the other entries are zero. As the data-parallel layer's quarkContract13:
// colour element (r, c) is sum eps(i, j, c) eps(i', j', r) A(i, i') B(j,
// j'), the epsilon over the sink (row) colours giving the column, so that
// X D is a gauge-invariant colour product.
void contract13(SiteProp& out, const SiteProp& A, const SiteProp& B, const Diquark& d) {
  setZero(out);
  for (int alpha : d.cols)
    for (int beta = 0; beta < 4; ++beta)
      for (int c = 0; c < 3; ++c) {
        const int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        for (int r = 0; r < 3; ++r) {
          const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
          Cplx sum;
          for (int rho : d.rows) {
            const Cplx(&a)[3][3] = A.e[rho][alpha];
            const Cplx(&b)[3][3] = B.e[rho][beta];
            sum += mul(a[c1][r1], b[c2][r2]);
            sum -= mul(a[c1][r2], b[c2][r1]);
            sum -= mul(a[c2][r1], b[c1][r2]);
            sum += mul(a[c2][r2], b[c1][r1]);
          }
          out.e[alpha][beta][r][c] = sum;
        }
      }
}

// S(X, D) = Tr[T Tr_c(X Tr_s(D))]
Cplx traceS(const SiteProp& x, const SiteProp& D, const Diquark& d, const SparseSpin& T) {
  Cplx dc[3][3];
  for (int alpha : d.cols)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) dc[a][b] += D.e[alpha][alpha][a][b];
  Cplx total;
  for (const SpinEntry& e : T) {
    // T[s'][s] Y[s][s'], s' = e.row, s = e.col.
    Cplx y;
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) y += mul(x.e[e.col][e.row][a][b], dc[b][a]);
    total += mul(e.v, y);
  }
  return total;
}

// P(X, D) = Tr[T Tr_c(X D)]
Cplx traceP(const SiteProp& x, const SiteProp& D, const Diquark& d, const SparseSpin& T) {
  Cplx total;
  for (const SpinEntry& e : T) {
    Cplx y;
    for (int r : d.cols)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) y += mul(x.e[e.col][r][a][b], D.e[r][e.row][b][a]);
    total += mul(e.v, y);
  }
  return total;
}

// The trace forms of one projector and one diquark matrix.
struct Forms {
  Cplx S2_12, P2_12, S1_12, P1_12, S1_22, P1_22, P2_21;
  Cplx sigma() const { return S2_12 + P2_12; }
  Cplx xi() const { return S1_12 + P1_12; }
  Cplx lambdaNaive() const { return S1_22; }
  Cplx lambda() const { return S1_22 + P1_22 + P2_21; }
  Cplx sigmast() const { return 2.0 * (S2_12 + P2_12 + P2_21 + P1_22) + S1_22; }
};

struct Diquarks {
  SiteProp d12, d21, d22;
};

Forms forms(const SiteProp& q1, const SiteProp& q2, const Diquarks& D, const Diquark& d,
            const SparseSpin& T) {
  Forms f;
  f.S2_12 = traceS(q2, D.d12, d, T);
  f.P2_12 = traceP(q2, D.d12, d, T);
  f.S1_12 = traceS(q1, D.d12, d, T);
  f.P1_12 = traceP(q1, D.d12, d, T);
  f.S1_22 = traceS(q1, D.d22, d, T);
  f.P1_22 = traceP(q1, D.d22, d, T);
  f.P2_21 = traceP(q2, D.d21, d, T);
  return f;
}

class BaryonKernel {
 public:
  BaryonKernel()
      : Tmixed(sparse(BaryonSpinMats::Tmixed())),
        Tunpol(sparse(BaryonSpinMats::Tunpol())),
        cg5(diquark(BaryonSpinMats::Cg5())),
        cgm(diquark(BaryonSpinMats::Cgm())),
        cg5g4(diquark(BaryonSpinMats::Cg5g4())),
        cg4m(diquark(BaryonSpinMats::Cg4m())),
        cg5NR(diquark(BaryonSpinMats::Cg5NR())),
        cgmNR(diquark(BaryonSpinMats::CgmNR())) {}

  // The sixteen baryons of one site; `same` when q1 and q2 are one field,
  // whose three diquarks are then one.
  void operator()(const SiteProp& q1, const SiteProp& q2, bool same, Cplx* out) {
    sameProps = same;
    makeDiquarks(q1, q2, cg5);
    const Forms m5 = forms(q1, q2, D, cg5, Tmixed), u5 = forms(q1, q2, D, cg5, Tunpol);
    makeDiquarks(q1, q2, cgm);
    const Forms mm = forms(q1, q2, D, cgm, Tmixed);
    makeDiquarks(q1, q2, cg5g4);
    const Forms m54 = forms(q1, q2, D, cg5g4, Tmixed), u54 = forms(q1, q2, D, cg5g4, Tunpol);
    makeDiquarks(q1, q2, cg4m);
    const Forms m4m = forms(q1, q2, D, cg4m, Tmixed);
    makeDiquarks(q1, q2, cg5NR);
    const Forms m5n = forms(q1, q2, D, cg5NR, Tmixed), u5n = forms(q1, q2, D, cg5NR, Tunpol);
    makeDiquarks(q1, q2, cgmNR);
    const Forms mmn = forms(q1, q2, D, cgmNR, Tmixed);
    out[0] = m5.sigma();
    out[1] = m5.lambda();
    out[2] = mm.sigmast();
    out[3] = m54.sigma();
    out[4] = m54.lambda();
    out[5] = m4m.sigmast();
    out[6] = m5n.sigma();
    out[7] = m5n.lambda();
    out[8] = 4.0 * mmn.sigmast();
    out[9] = u5.sigma();
    out[10] = u54.sigma();
    out[11] = u5n.sigma();
    out[12] = u5.lambdaNaive();
    out[13] = u5.xi();
    out[14] = u5.lambdaNaive();
    out[15] = m5.xi();
  }

 private:
  void makeDiquarks(const SiteProp& q1, const SiteProp& q2, const Diquark& d) {
    if (sameProps) {
      timesRight(x1, q1, d.sp);
      timesLeft(y1, d.sp, q1);
      contract13(D.d12, x1, y1, d);
      D.d21 = D.d12;
      D.d22 = D.d12;
      return;
    }
    timesRight(x1, q1, d.sp);
    timesRight(x2, q2, d.sp);
    timesLeft(y1, d.sp, q1);
    timesLeft(y2, d.sp, q2);
    contract13(D.d12, x1, y2, d);
    contract13(D.d21, x2, y1, d);
    contract13(D.d22, x2, y2, d);
  }

  SparseSpin Tmixed, Tunpol;
  Diquark cg5, cgm, cg5g4, cg4m, cg5NR, cgmNR;
  SiteProp x1, x2, y1, y2;
  Diquarks D;
  bool sameProps = false;
};

Cplx value(const ZAM::Complex& z) {
  const auto& c = z.elem().elem().elem();
  return Cplx(c.real(), c.imag());
}

// out = -(Gamma(7) q Gamma(7)), the time-reversed propagator.
void timeReversed(SiteProp& out, const SiteProp& q) {
  static const GammaPerm g7 = gammaPerm(7);
  for (int s = 0; s < 4; ++s)
    for (int sp = 0; sp < 4; ++sp) {
      const int k = g7.rowOf[sp];
      const int phase = phaseProduct(ZAM::gamma_detail::kMinusOne,
                                     phaseProduct(g7.phase[s], g7.phase[k]));
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          out.e[s][sp][a][b] = timesPhase(phase, q.e[g7.col[s]][k][a][b]);
    }
}

// Forward (and with `backward` also time-reversed) baryons of every site:
// the table [b][p][t], b < 16 forward, b >= 16 backward.
ZAM::multi3d<ZAM::Complex> baryonTable(const ZAM::LatticePropagator& propagator_1,
                                       const ZAM::LatticePropagator& propagator_2,
                                       const SftMom& phases, bool backward) {
  BaryonKernel kernel;
  const bool same = &propagator_1 == &propagator_2;
  SliceMomentumSums sums(phases, backward ? 32 : 16);
  SiteProp q1, q2, r1, r2;
  Cplx corr[32];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    load(q1, propagator_1, i);
    load(q2, propagator_2, i);
    kernel(q1, q2, same, corr);
    if (backward) {
      timeReversed(r1, q1);
      timeReversed(r2, q2);
      kernel(r1, r2, same, corr + 16);
    }
    sums.add(i, corr);
  }
  sums.finish();
  return sums.table();
}

}  // namespace

void barhqlq(const ZAM::LatticePropagator& propagator_1,
             const ZAM::LatticePropagator& propagator_2, const SftMom& phases,
             ZAM::multi3d<ZAM::Complex>& barprop) {
  barprop = baryonTable(propagator_1, propagator_2, phases, false);
}

void barhqlq(const ZAM::LatticePropagator& propagator_1,
             const ZAM::LatticePropagator& propagator_2, const SftMom& phases, int t0,
             int bc_spec, bool time_rev, ZAM::XMLWriter& xml, const std::string& xml_group) {
  const bool backward = time_rev && bc_spec * bc_spec == 1;
  const ZAM::multi3d<ZAM::Complex> table =
      baryonTable(propagator_1, propagator_2, phases, backward);
  const int Lt = phases.numTimeSlices();

  ZAM::XMLArrayWriter xml_bar(xml, 16);
  ZAM::push(xml_bar, xml_group);
  for (int b = 0; b < 16; ++b) {
    ZAM::push(xml_bar);
    ZAM::write(xml_bar, "baryon_num", b);
    writeMomenta(xml_bar, phases, "barprop", [&](int p) {
      std::vector<Cplx> barprop(Lt);
      for (int t = 0; t < Lt; ++t) {
        const int t_eff = (t - t0 + Lt) % Lt;
        const Cplx f = value(table(b, p, t));
        barprop[t_eff] = (bc_spec < 0 && t_eff + t0 >= Lt) ? -f : f;
      }
      if (backward) {
        for (int t = 0; t < Lt; ++t) {
          const int t_eff = (t0 - t + Lt) % Lt;
          const Cplx r = value(table(16 + b, p, t));
          if (bc_spec < 0 && t_eff > t0)
            barprop[t_eff] -= r;
          else
            barprop[t_eff] += r;
          barprop[t_eff] = 0.5 * barprop[t_eff];
        }
      }
      ZAM::multi1d<ZAM::Complex> out(Lt);
      for (int t = 0; t < Lt; ++t)
        out[t].elem().elem().elem() = ZAM::RComplex<double>(barprop[t].re, barprop[t].im);
      return out;
    });
    ZAM::pop(xml_bar);
  }
  ZAM::pop(xml_bar);
}

}  // namespace Veltra
