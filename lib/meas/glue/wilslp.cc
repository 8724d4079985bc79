// Wilson loops in the axial gauge (see wilslp.h).
//
// Every loop is a spatial path S from x to x + d, T links along the time
// direction tau, S back and T links back. In the representation of
// axGauge the links along tau are 1 on every slice but the last, where
// they hold the whole line P; that representation keeps P on every slice,
// so a loop needs its time sides only when they cross the last slice, and
// then they are U_tau(x) and F(x) = U_tau(x + d).
#include "meas/glue/wilslp.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "meas/gfix/axgauge.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::multi2d;
using ZAM::Nc;
using ZAM::Nd;

namespace {

typedef multi1d<LatticeColorMatrix> GaugeField;

// One lattice step: a direction and FORWARD or BACKWARD.
struct Step {
  int dir;
  int sign;
};
typedef std::vector<Step> Path;

// The link of one step from x: U_dir(x) forwards, U_dir(x - dir)^+
// backwards.
LatticeColorMatrix stepLink(const GaugeField& u, const Step& s) {
  if (s.sign == FORWARD) return u[s.dir];
  return ZAM::shift(adj(u[s.dir]), BACKWARD, s.dir);
}

// The field f moved by the steps of a path: at x the value f(x + e).
LatticeColorMatrix moved(const LatticeColorMatrix& f, const Path& e) {
  LatticeColorMatrix m = f;
  for (const Step& s : e) m = ZAM::shift(m, s.sign, s.dir);
  return m;
}

// The ordered product of the links of a path from x.
LatticeColorMatrix pathProduct(const GaugeField& u, const Path& p) {
  LatticeColorMatrix prod = stepLink(u, p.back());
  for (int k = static_cast<int>(p.size()) - 2; k >= 0; --k) {
    LatticeColorMatrix rest = ZAM::shift(prod, p[k].sign, p[k].dir);
    prod = stepLink(u, p[k]) * rest;
  }
  return prod;
}

// The time direction of a set of loops: the working field in its axial
// representation along tau and the coordinate along tau.
struct AxialFrame {
  AxialFrame(const GaugeField& u_in, int tau_in)
      : u(u_in), tau(tau_in), extent(ZAM::Layout::lattSize()[tau_in]) {
    axGauge(u, tau);
    coord = ZAM::Layout::latticeCoordinate(tau);
  }
  GaugeField u;
  int tau;
  int extent;
  ZAM::LatticeInteger coord;
};

// Spatial paths made of r + 1 blocks D (r < nr), each block a step e
// from its start, against time extents t + 1 (t < nt): add(r, t, sum over
// x of Re tr of the loop).
void blockLoops(const AxialFrame& a, const LatticeColorMatrix& block, const Path& e, int nr, int nt,
                const std::function<void(int, int, double)>& add) {
  LatticeColorMatrix path = block;
  LatticeColorMatrix far = moved(a.u[a.tau], e);
  ZAM::LatticeBoolean below_last;
  for (int r = 0; r < nr; ++r) {
    if (r > 0) {
      path = block * moved(path, e);
      far = moved(far, e);
    }
    LatticeColorMatrix up = path;
    for (int t = 0; t < nt; ++t) {
      up = ZAM::shift(up, FORWARD, a.tau);
      // Where the time sides stay below the last slice they are 1.
      below_last = a.coord < (a.extent - (t + 1));
      LatticeColorMatrix closed = a.u[a.tau] * up;
      closed = closed * adj(far);
      copymask(closed, below_last, up);
      add(r, t, toDouble(sum(real(trace(closed * adj(path))))));
    }
  }
}

// The spatial group: the largest set of spatial directions sharing one
// extent, the first in direction order. Only spatial directions count, so
// a time direction 0 never enters the group.
struct SpatialGroup {
  int nspace;
  int sd[4];
};

SpatialGroup spatialGroup(int j_decay, int t_dir) {
  const multi1d<int>& L = ZAM::Layout::lattSize();
  auto spatial = [&](int mu) { return mu != j_decay && mu != t_dir; };
  SpatialGroup g;
  for (int mu = 0; mu < Nd; ++mu) g.sd[mu] = 1;
  for (int mu = 0; mu < Nd - 1; ++mu) {
    if (!spatial(mu)) continue;
    for (int nu = mu + 1; nu < Nd; ++nu)
      if (spatial(nu) && L[nu] == L[mu]) ++g.sd[mu];
  }
  g.nspace = 0;
  int first = 0;
  for (int mu = 0; mu < Nd; ++mu) {
    if (spatial(mu) && g.sd[mu] > g.nspace) {
      g.nspace = g.sd[mu];
      first = mu;
    }
  }
  g.sd[0] = first;
  int nr = 0;
  for (int mu = first + 1; mu < Nd; ++mu)
    if (spatial(mu) && L[mu] == L[first]) g.sd[++nr] = mu;
  return g;
}

void writeTable(ZAM::XMLWriter& xml, const std::string& list, int n,
                const std::function<multi1d<double>(int)>& values) {
  ZAM::push(xml, list);
  for (int k = 0; k < n; ++k) {
    ZAM::push(xml, "elem");
    ZAM::write(xml, "r", k);
    ZAM::write(xml, "loop", values(k));
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

multi1d<double> valuesOf(int n, const std::function<double(int)>& at) {
  multi1d<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = at(i);
  return v;
}

// A spatial block of the off-axis loops: the weighted sum of its paths,
// each a step e from its start; nr paths of such blocks, from column col.
struct BlockType {
  std::vector<Path> paths;
  double weight;
  Path e;
  int nr;
  int col;
};

// All six orders of three steps.
std::vector<Path> allOrders(Path p) {
  std::vector<Path> orders;
  std::vector<int> idx = {0, 1, 2};
  do {
    orders.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
  } while (std::next_permutation(idx.begin(), idx.end()));
  return orders;
}

}  // namespace

void wilslp(const GaugeField& u, int j_decay, int t_dir, int kind, ZAM::XMLWriter& xml) {
  const multi1d<int>& L = ZAM::Layout::lattSize();
  const double vol = static_cast<double>(static_cast<std::int64_t>(ZAM::Layout::vol()));
  const int lengtht = L[j_decay] / 2;

  const SpatialGroup group = spatialGroup(j_decay, t_dir);
  const int nspace = group.nspace;
  const int* sd = group.sd;
  ZARIR::cout << "nspace = " << nspace << "  space_dir = " << sd[0] << " " << sd[1] << " " << sd[2]
              << " " << sd[3] << std::endl;
  const int lengthr = L[sd[0]] / 2;

  // ---- Planar space-like loops.
  if (kind & 1) {
    if (nspace <= 1) ZAM::ZAM_error_exit("Wrong lattice size for space-like Wilson loops: ");
    multi2d<double> table(lengthr, lengthr);
    for (int r = 0; r < lengthr; ++r)
      for (int t = 0; t < lengthr; ++t) table[r][t] = 0.0;
    for (int i = 1; i < nspace; ++i) {
      const AxialFrame a(u, sd[i]);
      for (int j = 0; j < i; ++j) {
        const int nu = sd[j];
        blockLoops(a, a.u[nu], {{nu, FORWARD}}, lengthr, lengthr,
                   [&](int r, int t, double v) { table[r][t] += v; });
      }
    }
    const double norm = 2.0 / (vol * double(nspace) * double(nspace - 1) * double(Nc));
    ZAM::push(xml, "wils_loop1");
    ZAM::write(xml, "lengthr", lengthr);
    writeTable(xml, "wloop1", lengthr,
               [&](int k) { return valuesOf(lengthr, [&](int m) { return table[m][k] * norm; }); });
    ZAM::pop(xml);
    ZARIR::cout << "wils_loop1 data written to .xml file " << std::endl;
  }

  // ---- The axial representation along the time direction, made only
  // when a kind below reads it.
  std::optional<AxialFrame> axial;
  if (kind & 6) axial.emplace(u, j_decay);

  // ---- Time-like loops.
  if (kind & 2) {
    const AxialFrame& a = *axial;
    ZARIR::cout << "computing time-like Wilson loops" << std::endl;
    multi2d<double> table(lengtht, lengthr);
    for (int t = 0; t < lengtht; ++t)
      for (int r = 0; r < lengthr; ++r) table[t][r] = 0.0;
    for (int i = 0; i < nspace; ++i) {
      const int nu = sd[i];
      blockLoops(a, a.u[nu], {{nu, FORWARD}}, lengthr, lengtht,
                 [&](int r, int t, double v) { table[t][r] += v; });
    }
    const double norm = 1.0 / (vol * double(nspace) * double(Nc));
    ZAM::push(xml, "wils_loop2");
    ZAM::write(xml, "lengthr", lengthr);
    ZAM::write(xml, "lengtht", lengtht);
    writeTable(xml, "wloop2", lengthr,
               [&](int r) { return valuesOf(lengtht, [&](int t) { return table[t][r] * norm; }); });
    ZAM::pop(xml);
    ZARIR::cout << "wils_loop2 data written to .xml file " << std::endl;
  }

  // ---- Off-axis loops.
  if (kind & 4) {
    const AxialFrame& a = *axial;
    if (nspace <= 1) ZAM::ZAM_error_exit("Wrong lattice size for off-axis Wilson loops: ");
    const int half = lengthr / 2;
    const int length = (nspace >= 3) ? 2 * lengthr + half : lengthr + half;
    ZARIR::cout << "wils_loop3: lengtht=" << lengtht << "  length=" << length
                << "  nspace=" << nspace << "   j_decay=" << j_decay << "  t_dir=" << t_dir
                << std::endl;
    multi2d<double> table(lengtht, length);
    for (int t = 0; t < lengtht; ++t)
      for (int r = 0; r < length; ++r) table[t][r] = 0.0;

    auto run = [&](const BlockType& b) {
      LatticeColorMatrix block = pathProduct(a.u, b.paths[0]);
      for (size_t k = 1; k < b.paths.size(); ++k) block += pathProduct(a.u, b.paths[k]);
      block = b.weight * block;
      blockLoops(a, block, b.e, b.nr, lengtht,
                 [&](int r, int t, double v) { table[t][b.col + r] += v; });
    };

    const int F = FORWARD, B = BACKWARD;
    for (int i = 1; i < nspace; ++i) {
      const int mu = sd[i];
      for (int j = 0; j < i; ++j) {
        const int nu = sd[j];
        const Step pn{nu, F}, mn{nu, B}, pm{mu, F}, mm{mu, B};
        const BlockType planar[] = {
            {{{pn, pm}, {pm, pn}}, 0.5, {pn, pm}, lengthr, 0},
            {{{mm, pn}, {pn, mm}}, 0.5, {pn, mm}, lengthr, 0},
            {{{pn, pn, pm}, {pm, pn, pn}}, 0.5, {pn, pn, pm}, half, lengthr},
            {{{mm, pn, pn}, {pn, pn, mm}}, 0.5, {pn, pn, mm}, half, lengthr},
            {{{pm, pm, pn}, {pn, pm, pm}}, 0.5, {pm, pm, pn}, half, lengthr},
            {{{mn, pm, pm}, {pm, pm, mn}}, 0.5, {pm, pm, mn}, half, lengthr},
        };
        for (const BlockType& b : planar) run(b);
      }
    }
    if (nspace >= 3) {
      for (int k = 2; k < nspace; ++k) {
        const int rho = sd[k];
        for (int i = 1; i < k; ++i) {
          const int mu = sd[i];
          for (int j = 0; j < i; ++j) {
            const int nu = sd[j];
            for (const int smu : {F, B})
              for (const int srho : {F, B}) {
                const Path e = {{nu, F}, {mu, smu}, {rho, srho}};
                run({allOrders(e), 1.0 / 6.0, e, lengthr, lengthr + half});
              }
          }
        }
      }
    }

    const double norm_diag = 1.0 / (vol * double(nspace) * double(nspace - 1) * double(Nc));
    const double norm_knight = 1.0 / (vol * double(nspace) * double(nspace - 1) * 2.0 * double(Nc));
    const double norm_cube = (nspace >= 3) ? 3.0 / (vol * double(nspace) * double(nspace - 1) *
                                                    double(nspace - 2) * 2.0 * double(Nc))
                                           : 0.0;
    for (int t = 0; t < lengtht; ++t)
      for (int r = 0; r < length; ++r)
        table[t][r] *= (r < lengthr) ? norm_diag : (r < lengthr + half) ? norm_knight : norm_cube;

    ZAM::push(xml, "wils_loop3");
    ZAM::write(xml, "lengthr", lengthr);
    ZAM::write(xml, "lengtht", lengtht);
    ZAM::write(xml, "length", length);
    writeTable(xml, "wloop3", length,
               [&](int r) { return valuesOf(lengtht, [&](int t) { return table[t][r]; }); });
    ZAM::pop(xml);
    ZARIR::cout << "wils_loop3 data written to .xml file " << std::endl;
  }

  ZARIR::cout << "All wils_loop data written to .xml file " << std::endl;
}

}  // namespace Veltra
