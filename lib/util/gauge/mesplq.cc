// Plaquettes, link trace and Polyakov loops (see mesplq.h).
//
// The link products are whole-lattice expressions; the traces are summed
// over this node's site array in site order (in double, each site's trace
// formed first) and then over all nodes with one global sum per call. Each
// value is what the data-parallel sum of its trace gives: the plane sums,
// the four link sums (added direction by direction afterwards) and the
// Polyakov-loop sums.
#include "util/gauge/mesplq.h"

#include <cstdint>

#include "zam.h"
#include "zam_internal.h"
#include "zam_map.h"

namespace Veltra {

using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::multi2d;
using ZAM::Nc;
using ZAM::Nd;

namespace {

// Sum over this node's sites of tr m(x), real and imaginary part: each
// site's trace is formed first and then added, as the data-parallel sum of
// trace(m) adds them.
void localTrace(const LatticeColorMatrix& m, double& re, double& im) {
  re = 0.0;
  im = 0.0;
  const int n = ZAM::Layout::sitesOnNode();
  for (int i = 0; i < n; ++i) {
    const auto& a = m.elem(i).elem();
    double tr_re = a.elem(0, 0).real(), tr_im = a.elem(0, 0).imag();
    for (int c = 1; c < Nc; ++c) {
      tr_re += a.elem(c, c).real();
      tr_im += a.elem(c, c).imag();
    }
    re += tr_re;
    im += tr_im;
  }
}

// Sum over this node's sites of Re tr m(x).
double localRealTrace(const LatticeColorMatrix& m) {
  double re, im;
  localTrace(m, re, im);
  return re;
}

}  // namespace

int tDir() { return 3; }

ZAM::Complex makeComplex(double re, double im) {
  ZAM::Complex c;
  c.elem().elem().elem() = ZAM::RComplex<double>(re, im);
  return c;
}
double realPart(const ZAM::Complex& c) { return c.elem().elem().elem().real(); }
double imagPart(const ZAM::Complex& c) { return c.elem().elem().elem().imag(); }

void MesPlq(const multi1d<LatticeColorMatrix>& u, multi2d<double>& plane_plaq, double& link) {
  plane_plaq.resize(Nd, Nd);
  for (int mu = 0; mu < Nd; ++mu) plane_plaq[mu][mu] = 0.0;

  // Six plane sums (10, 20, 21, 30, 31, 32) and the four link sums, each a
  // global sum of its own, summed over the nodes together.
  double sums[10];
  int k = 0;
  for (int mu = 1; mu < Nd; ++mu) {
    for (int nu = 0; nu < mu; ++nu) {
      LatticeColorMatrix plaq = u[mu] * ZAM::shift(u[nu], FORWARD, mu);
      plaq = plaq * adj(ZAM::shift(u[mu], FORWARD, nu));
      plaq = plaq * adj(u[nu]);
      sums[k++] = localRealTrace(plaq);
    }
  }
  for (int mu = 0; mu < Nd; ++mu) sums[6 + mu] = localRealTrace(u[mu]);
  ZAM::Internal::globalSumArray(sums, 10);

  // The divisors are whole numbers (in 64 bits: 12 V may exceed an int).
  const std::int64_t vol = ZAM::Layout::vol();
  k = 0;
  for (int mu = 1; mu < Nd; ++mu) {
    for (int nu = 0; nu < mu; ++nu) {
      plane_plaq[mu][nu] = sums[k++] / static_cast<double>(Nc * vol);
      plane_plaq[nu][mu] = plane_plaq[mu][nu];
    }
  }
  // The link sum adds the directions' global sums in turn.
  link = 0.0;
  for (int mu = 0; mu < Nd; ++mu) link += sums[6 + mu];
  link /= static_cast<double>(Nd * Nc * vol);
}

void MesPlq(const multi1d<LatticeColorMatrix>& u, double& w_plaq, double& s_plaq, double& t_plaq,
            multi2d<double>& plane_plaq, double& link) {
  MesPlq(u, plane_plaq, link);
  w_plaq = s_plaq = t_plaq = 0.0;
  for (int mu = 1; mu < Nd; ++mu) {
    for (int nu = 0; nu < mu; ++nu) {
      w_plaq += plane_plaq[mu][nu];
      if (mu == tDir() || nu == tDir())
        t_plaq += plane_plaq[mu][nu];
      else
        s_plaq += plane_plaq[mu][nu];
    }
  }
  w_plaq *= 2.0 / static_cast<double>(Nd * (Nd - 1));
  s_plaq *= 2.0 / static_cast<double>((Nd - 1) * (Nd - 2));
  t_plaq /= static_cast<double>(Nd - 1);
}

void MesPlq(const multi1d<LatticeColorMatrix>& u, double& w_plaq, double& s_plaq, double& t_plaq,
            double& link) {
  multi2d<double> plane_plaq;
  MesPlq(u, w_plaq, s_plaq, t_plaq, plane_plaq, link);
}

void writePlaquettes(ZAM::XMLWriter& xml, const multi1d<LatticeColorMatrix>& u) {
  double w_plaq, s_plaq, t_plaq, link;
  multi2d<double> plane_plaq;
  MesPlq(u, w_plaq, s_plaq, t_plaq, plane_plaq, link);
  ZAM::write(xml, "w_plaq", w_plaq);
  ZAM::write(xml, "s_plaq", s_plaq);
  ZAM::write(xml, "t_plaq", t_plaq);
  ZAM::write(xml, "plane_01_plaq", plane_plaq[0][1]);
  ZAM::write(xml, "plane_02_plaq", plane_plaq[0][2]);
  ZAM::write(xml, "plane_12_plaq", plane_plaq[1][2]);
  ZAM::write(xml, "plane_03_plaq", plane_plaq[0][3]);
  ZAM::write(xml, "plane_13_plaq", plane_plaq[1][3]);
  ZAM::write(xml, "plane_23_plaq", plane_plaq[2][3]);
  ZAM::write(xml, "link", link);
}

void MesPlq(ZAM::XMLWriter& xml, const std::string& xml_group,
            const multi1d<LatticeColorMatrix>& u) {
  multi1d<ZAM::Complex> pollp;
  polylp(u, pollp);

  ZAM::push(xml, xml_group);
  writePlaquettes(xml, u);
  ZAM::push(xml, "pollp");
  for (int mu = 0; mu < pollp.size(); ++mu) ZAM::write(xml, "elem", pollp[mu]);
  ZAM::pop(xml);
  ZAM::pop(xml);
}

void polylp(const multi1d<LatticeColorMatrix>& u, ZAM::Complex& poly_loop, int mu) {
  LatticeColorMatrix poly = u[mu];
  const int extent = ZAM::Layout::lattSize()[mu];
  for (int n = 1; n < extent; ++n) {
    LatticeColorMatrix moved = ZAM::shift(poly, FORWARD, mu);
    poly = u[mu] * moved;
  }
  double sums[2];
  localTrace(poly, sums[0], sums[1]);
  ZAM::Internal::globalSumArray(sums, 2);
  const double r = 1.0 / static_cast<double>(Nc * static_cast<std::int64_t>(ZAM::Layout::vol()));
  poly_loop = makeComplex(sums[0] * r, sums[1] * r);
}

void polylp(const multi1d<LatticeColorMatrix>& u, multi1d<ZAM::Complex>& poly_loop) {
  poly_loop.resize(Nd);
  for (int mu = 0; mu < Nd; ++mu) polylp(u, poly_loop[mu], mu);
}

}  // namespace Veltra
