// The photon sequential sources (see photon_seqsource_w.h).
#include "meas/hadron/photon_seqsource_w.h"

#include <cmath>
#include <ostream>

#include "core/veltra_constants.h"
#include "meas/smear/smearing_groups.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"

namespace Veltra {
namespace PhotonRhoSeqSourceEnv {

using ZAM::LatticePropagator;
using ZAM::multi1d;

namespace {

// Set by the first registerAll() call, so that later calls return before entering the two names in
// the factory again.
bool registered = false;

// The checks both kinds make before any field work: one propagator, the
// two directions.
void checkArgs(const Params& params, const multi1d<LatticePropagator>& forward_props) {
  if (forward_props.size() != 1) ZAM::fatal("operator(): expect only 1 prop");
  // The casts let one comparison refuse both ends of the range: the default -1 becomes the largest
  // unsigned value and fails like 4 does. PhotonMomentum depends on this check, because a j_decay
  // that matched no direction would make its loop read one entry past the end of sink_mom.
  if (static_cast<unsigned>(params.j_decay) >= static_cast<unsigned>(ZAM::Nd))
    ZAM::fatal("operator(): j_decay out of bounds: j_decay = ", params.j_decay);
  if (static_cast<unsigned>(params.pol_dir) >= static_cast<unsigned>(ZAM::Nd))
    ZAM::fatal("operator(): pol_dir out of bounds: pol_dir = ", params.pol_dir);
}

// The photon's momentum p_j = 2 pi sink_mom_j / L_j along the directions
// other than j_decay (0 along j_decay).
struct PhotonMomentum {
  explicit PhotonMomentum(const Params& params) {
    const multi1d<int>& L = ZAM::Layout::lattSize();
    for (int mu = 0, k = 0; mu < ZAM::Nd; ++mu) {
      if (mu == params.j_decay) {
        n[mu] = 0;
        p[mu] = 0;
        continue;
      }
      // k moves on only for directions other than j_decay, so sink_mom fills them in ascending
      // order. With j_decay = 3 its entries go to directions 0, 1, 2; with j_decay = 1 they go to
      // 0, 2, 3.
      n[mu] = params.sink_mom[k++];
      p[mu] = n[mu] * twopi / L[mu];
    }
  }
  int n[ZAM::Nd];
  double p[ZAM::Nd];
};

// omega = sqrt(c_sq / xi^2 p.p - Q_sq), printed; a radicand below zero (or
// not finite) has no real root and ends the job.
double photonEnergy(const Params& params, const PhotonMomentum& mom) {
  double p2 = 0;
  for (int mu = 0; mu < ZAM::Nd; ++mu) p2 += mom.p[mu] * mom.p[mu];
  const double xi = toDouble(params.xi);
  const double radicand = toDouble(params.c_sq) / (xi * xi) * p2 - toDouble(params.Q_sq);
  // The first comparison is false for a negative value and for NaN; the difference is 0 for a
  // finite value but NaN for infinity, so xi = 0 ends here too. A radicand of exactly 0 passes and
  // gives omega = 0. At zero momentum the radicand is -Q_sq: Q_sq = -0.25 gives omega = 0.5, while
  // a positive Q_sq is refused.
  if (!(radicand >= 0 && radicand - radicand == 0))
    ZAM::fatal("operator(): the photon energy has no real value: c_sq / xi^2 p^2 - Q_sq = ",
               radicand);
  const double omega = std::sqrt(radicand);
  ZARIR::cout << "operator(): omega= " << omega << std::endl;
  return omega;
}

// F(x) = exp(+i p.x) exp(omega t(x)) on the window's sites.
ZAM::LatticeComplex planeWave(const Params& params, const PhotonMomentum& mom, double omega,
                              const ZAM::UnorderedSubset& window) {
  // F is assigned on the window's sites only, so callers may read it only there, as both insert()
  // methods do by assigning through S[window].
  ZAM::LatticeComplex F;
  forSubsetSites(window, [&](int i) {
    int x[ZAM::Nd];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    double phi = 0;
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      if (mom.n[mu] != 0) phi += x[mu] * mom.p[mu];
    const double w = std::exp(omega * x[params.j_decay]);
    F.elem(i).elem().elem() = ZAM::RComplex<double>(w * std::cos(phi), w * std::sin(phi));
  });
  return F;
}

// (1 + sign Gamma(gamma)) / 2 as an explicit spin matrix, obtained by applying the gamma to the
// unit matrix. The results for sign +1 and -1 add up to the unit matrix.
ZAM::SpinMatrix halfOf(double sign, int gamma) {
  ZAM::SpinMatrix one = ZAM::Real(1);
  ZAM::SpinMatrix m = ZAM::Real(0.5) * (one + ZAM::Real(sign) * (ZAM::Gamma(gamma) * one));
  return m;
}

template <class K>
HadronSeqSource<LatticePropagator>* create(ZAM::XMLReader& xml, const std::string& path) {
  // The object is made with new and handed to the caller as a raw pointer; K needs a constructor
  // from Params, which both kinds inherit from the base.
  return new K(readRecord<Params>(xml, path));
}

}  // namespace

// The size Nd - 1 agrees with the check in layout() and with PhotonMomentum, which takes one entry
// per direction other than j_decay.
Params::Params() : sink_mom(ZAM::Nd - 1) {
  for (int k = 0; k < sink_mom.size(); ++k) sink_mom[k] = 0;
}

const RecordLayout<Params>& Params::layout() {
  using P = Params;
  // Built once, on the first call, and shared by reading and writing. Each check applies to the
  // member named just before it. The step for t_sink has a null reader, so the value is written
  // but never taken from the input.
  static const RecordLayout<P> l =
      RecordLayout<P>("Params")
          .version(paramsVersions({1}, 1))
          .member("Q_sq", &P::Q_sq)
          .check(checks::finite<ZAM::Real>())
          .member("c_sq", &P::c_sq)
          .check(checks::finite<ZAM::Real>())
          .member("xi", &P::xi)
          .check(checks::finite<ZAM::Real>())
          .member("pol_dir", &P::pol_dir)
          .member("j_decay", &P::j_decay)
          .member("t_sink_start", &P::t_sink_start)
          .member("t_sink_end", &P::t_sink_end)
          .step(nullptr,
                [](ZAM::XMLWriter& xml, const P& p) { ZAM::write(xml, "t_sink", p.t_sink); })
          .member("sink_mom", &P::sink_mom)
          .check(checks::size(ZAM::Nd - 1));
  return l;
}

LatticePropagator PhotonSeqSourceBase::operator()(
    const multi1d<ZAM::LatticeColorMatrix>& u, const multi1d<ForwardProp_t>&,
    const multi1d<LatticePropagator>& forward_props) const {
  ZARIR::cout << banner() << std::endl;
  // Must come first: the steps below use j_decay and pol_dir as array indices and read
  // forward_props[0].
  checkArgs(params, forward_props);
  const PhotonMomentum mom(params);
  const double omega = photonEnergy(params, mom);
  const int mu = params.pol_dir;

  const SinkTimeSlice window(params.j_decay, params.t_sink_start, params.t_sink_end);
  const ZAM::LatticeComplex F = planeWave(params, mom, omega, window.sites());
  // g is F(x - mu) / F(x). One step back along j_decay lowers t by 1 and leaves exp(-omega); one
  // step back in another direction leaves the phase exp(-i p_mu). With momentum component 1 and L
  // = 4, p_mu is pi/2 and g is -i.
  const ZAM::Complex g =
      mu == params.j_decay
          ? ZAM::cmplx(ZAM::Real(std::exp(-omega)), ZAM::Real(0))
          : ZAM::cmplx(ZAM::Real(std::cos(-mom.p[mu])), ZAM::Real(std::sin(-mom.p[mu])));
  // insert() assigns the window's sites only, so this zero is what the source holds on all other
  // time slices.
  LatticePropagator S = ZAM::zero;
  insert(u, forward_props[0], F, g, window.sites(), S);
  return S;
}

const char* PhotonRhoSeqSource::banner() const { return "Photon sequential source "; }

void PhotonRhoSeqSource::insert(const multi1d<ZAM::LatticeColorMatrix>&, const LatticePropagator& q,
                                const ZAM::LatticeComplex& F, const ZAM::Complex&,
                                const ZAM::UnorderedSubset& window, LatticePropagator& S) const {
  const ZAM::Gamma g5(ZAM::Ns * ZAM::Ns - 1), g_mu(1 << params.pol_dir);
  // The outer adj reverses the product and undoes the inner one, giving adj(g_mu) adj(g5) q, so S
  // is linear in q and not in its conjugate. F stands outside both adjoints and therefore enters
  // unconjugated.
  S[window] = F * (g5 * adj(adj(q) * g5 * g_mu) * g5);
}

const char* PointSplitPhotonRhoSeqSource::banner() const {
  return "Point split photon sequential source ";
}

void PointSplitPhotonRhoSeqSource::insert(const multi1d<ZAM::LatticeColorMatrix>& u,
                                          const LatticePropagator& q, const ZAM::LatticeComplex& F,
                                          const ZAM::Complex& g, const ZAM::UnorderedSubset& window,
                                          LatticePropagator& S) const {
  const int mu = params.pol_dir;
  const ZAM::SpinMatrix P_minus = halfOf(-1, 1 << mu), P_plus = halfOf(+1, 1 << mu);
  const ZAM::Gamma g5(ZAM::Ns * ZAM::Ns - 1);
  // The shifts work on the whole lattice, not just the window: with mu = j_decay the window's edge
  // slices need q from the neighbouring slices outside it.
  const LatticePropagator forward = ZAM::shift(q, ZAM::FORWARD, mu);
  // The link U_mu(x - mu) and q(x - mu) both live on site x - mu, so they are multiplied there
  // first and a single shift brings the product to x.
  const LatticePropagator transported = adj(u[mu]) * q;
  const LatticePropagator backward = ZAM::shift(transported, ZAM::BACKWARD, mu);
  // F(x) multiplies both terms, and g turns it into F(x - mu) for the backward one. Dropping g
  // would give that term the plane wave of the wrong site.
  S[window] = F * ((P_minus * (u[mu] * forward) - g * (P_plus * backward)) * g5);
}

bool registerAll() {
  if (registered) return true;
  bool success = TheHadronSeqSourceFactory::Instance().registerObject("PION-PHOTON",
                                                                      create<PhotonRhoSeqSource>);
  // The compound assignment evaluates its right side in any case, so the second name is entered
  // even when the first was refused.
  success &= TheHadronSeqSourceFactory::Instance().registerObject(
      "PION-POINT_SPLIT_PHOTON", create<PointSplitPhotonRhoSeqSource>);
  registered = true;
  return success;
}

}  // namespace PhotonRhoSeqSourceEnv
}  // namespace Veltra
