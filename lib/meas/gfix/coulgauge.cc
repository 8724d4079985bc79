// Coulomb and Landau gauge fixing (see coulgauge.h).
#include "meas/gfix/coulgauge.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include "meas/gfix/grelax.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/reunit.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {

using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nc;
using ZAM::Nd;

namespace {

// The gauge-fixing functional of the links g(x) U_mu(x) g(x + mu)^+ (of
// U itself without g) and its normalised space and time parts.
class Functional {
 public:
  // nd_ ends up as the number of used directions without a split-off time direction. With tDir() =
  // 3 and Nd = 4, Landau gauge gives 3, j_decay = 3 gives 3 without a split, and j_decay = 0 gives
  // 2.
  explicit Functional(int j_decay) : j_decay_(j_decay), t_dir_(tDir()) {
    w_ = std::pow(xi_0(), 2.0);
    // The time direction is split off when it is one of the directions
    // used; then the others are nd.
    tsplit_ = (t_dir_ >= 0 && t_dir_ < Nd && t_dir_ != j_decay);
    const bool coulomb = (j_decay >= 0 && j_decay < Nd);
    nd_ = coulomb ? Nd - 1 : Nd;
    if (tsplit_) --nd_;
    vol_ = static_cast<double>(static_cast<std::int64_t>(ZAM::Layout::vol()));
  }

  // Overwrites tgf_s and tgf_t. The sums are global, so every node has to make the call.
  double operator()(const multi1d<LatticeColorMatrix>& u, const LatticeColorMatrix* g,
                    double& tgf_s, double& tgf_t) const {
    tgf_s = 0.0;
    tgf_t = 0.0;
    for (int mu = 0; mu < Nd; ++mu) {
      if (mu == j_decay_) continue;
      double tr;
      if (g == nullptr) {
        tr = toDouble(sum(real(trace(u[mu]))));
      } else {
        LatticeColorMatrix gu = *g * u[mu];
        tr = toDouble(sum(real(trace(gu * ZAM::shift(adj(*g), FORWARD, mu)))));
      }
      // A time direction equal to j_decay was skipped above, so tgf_t then stays 0.
      if (mu == t_dir_)
        tgf_t += tr;
      else
        tgf_s += tr;
    }
    double tgf;
    if (tsplit_) {
      // Needs the raw sums, so it comes before they are normalised. Unit links give Nc * vol_ per
      // direction, hence (1 + 3) / (3 + 1) = 1 for w_ = 1 and nd_ = 3.
      tgf = (w_ * tgf_t + tgf_s) / (double(Nc) * vol_ * (double(nd_) + w_));
      tgf_s /= double(Nc) * double(nd_) * vol_;
      tgf_t /= double(Nc) * vol_;
    } else {
      tgf_s /= double(Nc) * double(nd_) * vol_;
      tgf = tgf_s;
    }
    return tgf;
  }

 private:
  int j_decay_, t_dir_, nd_;
  bool tsplit_;
  double w_, vol_;
};

}  // namespace

// grelax adds the links of all used directions with equal weight, which matches the functional
// only at the value 1.
double xi_0() { return 1.0; }

void coulGauge(multi1d<LatticeColorMatrix>& u, LatticeColorMatrix& g, int& n_gf, int j_decay,
               const ZAM::Real& GFAccu, int GFMax, bool OrDo, const ZAM::Real& OrPara) {
  const Functional functional(j_decay);
  double tgf_s, tgf_t;
  double tgfold = functional(u, nullptr, tgf_s, tgf_t);
  double tgfnew = tgfold;
  const double accu = toDouble(GFAccu);

  // Whatever the caller passed in g is discarded.
  g = 1.0;
  int iter = 0;
  double conver = 1.0;
  // Not "conver > accu": a change that is not a number goes on.
  while (!(conver <= accu) && iter < GFMax) {
    ++iter;
    // u stays untouched during the sweeps. Each grelax call rebuilds the transformed links from
    // the current g, so it sees the updates of the calls before it.
    for (int board = 0; board < 2; ++board)
      for (int sub = 0; sub < 3; ++sub) grelax(g, u, j_decay, sub, board, OrDo, OrPara);
    // Removes rounding drift before the functional is taken, which uses adj(g) as the inverse of
    // g.
    reunit(g);

    tgfnew = functional(u, &g, tgf_s, tgf_t);
    ZARIR::cout << "COULGAUGE: iter= " << iter << "  tgfold= " << tgfold << "  tgfnew= " << tgfnew
                << "  tgf_s= " << tgf_s << "  tgf_t= " << tgf_t << std::endl;
    // Going from 0.80 to 0.81 gives about 0.0123, so an accuracy of 0.01 asks for another sweep.
    conver = std::fabs((tgfnew - tgfold) / tgfnew);
    tgfold = tgfnew;
  }
  ZARIR::cout << "COULGAUGE: end: iter= " << iter << "  tgfold= " << tgfold << "  tgf_s= " << tgf_s
              << "  tgf_t= " << tgf_t << std::endl;

  // Includes j_decay, whose links transform too. g is fixed here, so each link can be overwritten
  // in place.
  for (int mu = 0; mu < Nd; ++mu) {
    LatticeColorMatrix gu = g * u[mu];
    u[mu] = gu * ZAM::shift(adj(g), FORWARD, mu);
  }
  n_gf = iter;
}

void coulGauge(multi1d<LatticeColorMatrix>& u, int& n_gf, int j_decay, const ZAM::Real& GFAccu,
               int GFMax, bool OrDo, const ZAM::Real& OrPara) {
  // Needs no initial value, since the full version sets it to unity before reading it.
  LatticeColorMatrix g;
  coulGauge(u, g, n_gf, j_decay, GFAccu, GFMax, OrDo, OrPara);
}

}  // namespace Veltra
