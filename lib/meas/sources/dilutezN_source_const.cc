// The diluted random Z(N) source (see dilutezN_source_const.h).
#include "meas/sources/dilutezN_source_const.h"

#include "meas/smear/smearing_groups.h"
#include "meas/sources/source_fillers.h"
#include "zam.h"

namespace Veltra {

namespace DiluteZNQuarkSourceConstEnv {

// Produces one dilution piece of a Z(N) noise field. Reading a record through Params::layout ends
// with check; makeSource prints its line and leaves the work to dilutedNoise, which checks again,
// draws the whole field from the record's own seed and copies the masked components into a zero
// field. The run's generator is shared state, so its seed is saved before the draw and put back
// straight after it.
const std::string name = "RAND_DILUTE_ZN_SOURCE";

bool registerAll() { return registerSourceConstruction<ZAM::LatticeFermion, Params>(name); }

namespace {

// The checks of the masks, N and j_decay, made where the record is read and
// again before a source is built from it; name begins the messages.
void check(const Params& p, const std::string& name) {
  // The size tests guard the indexing in dilutedNoise, which reads three periods and three offsets
  // per entry without looking at the lengths.
  if (p.spatial_mask_size.size() != ZAM::Nd - 1)
    ZAM::fatal(name, ": spatial mask size incorrect 1");
  if (p.spatial_mask.size() == 0) ZAM::fatal(name, ": spatial mask incorrect 2");
  for (int i = 0; i < p.spatial_mask.size(); ++i)
    if (p.spatial_mask[i].size() != ZAM::Nd - 1) ZAM::fatal(name, ": spatial mask incorrect 3");
  // An empty colour or spin list passes these loops and yields a zero source.
  for (int i = 0; i < p.color_mask.size(); ++i)
    if (p.color_mask[i] < 0 || p.color_mask[i] >= ZAM::Nc)
      ZAM::fatal(name, ": color mask incorrect 6");
  for (int i = 0; i < p.spin_mask.size(); ++i)
    if (p.spin_mask[i] < 0 || p.spin_mask[i] >= ZAM::Ns)
      ZAM::fatal(name, ": spin mask incorrect 7");
  // Each period is a divisor in the site test, so zero must be refused. Offsets are not compared
  // with the periods: an offset of 2 with period 2 matches no site.
  for (int k = 0; k < p.spatial_mask_size.size(); ++k)
    checks::enforce(checks::atLeast(1)(name, "spatial_mask_size", p.spatial_mask_size[k]));
  checks::enforce(checks::atLeast(1)(name, "N", p.N));
  checks::enforce(checks::direction()(name, "j_decay", p.j_decay));
}

}  // namespace

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>(name)
                                            .version(paramsVersions({1}, 1))
                                            .member("ran_seed", &Params::ran_seed)
                                            .member("N", &Params::N)
                                            .member("j_decay", &Params::j_decay)
                                            .member("t_source", &Params::t_source)
                                            .member("spatial_mask_size", &Params::spatial_mask_size)
                                            .member("spatial_mask", &Params::spatial_mask)
                                            .member("color_mask", &Params::color_mask)
                                            .member("spin_mask", &Params::spin_mask)
                                            .finally([](Params& p) { check(p, name); });
  return l;
}

ZAM::LatticeFermion makeSource(const Params& params, const ZAM::multi1d<ZAM::LatticeColorMatrix>&) {
  ZARIR::cout << "Diluted random complex ZN source" << std::endl;
  return dilutedNoise(params, name);
}

ZAM::LatticeFermion dilutedNoise(const Params& params, const std::string& who) {
  check(params, who);

  // The three spatial directions, those other than j_decay in order.
  int dirs[ZAM::Nd - 1];
  // Index k here is the same k as in spatial_mask_size and the mask entries: j_decay = 3 gives
  // directions 0, 1, 2, while j_decay = 1 gives 0, 2, 3.
  for (int k = 0, mu = 0; mu < ZAM::Nd; ++mu)
    if (mu != params.j_decay) dirs[k++] = mu;

  ZAM::Seed saved;
  ZAM::RNG::savern(saved);
  ZAM::RNG::setrn(params.ran_seed);
  ZAM::LatticeFermion eta;
  // Drawn in full before masking, so a component has the same value whichever masks go with this
  // seed and N.
  zN_src(eta, params.N);
  ZAM::RNG::setrn(saved);

  ZAM::LatticeFermion src = ZAM::zero;
  int x[ZAM::Nd];
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    if (x[params.j_decay] != params.t_source) continue;
    bool kept = false;
    // Stops at the first matching entry; repeated entries therefore change nothing.
    for (int e = 0; e < params.spatial_mask.size() && !kept; ++e) {
      bool match = true;
      // With periods 2, 2, 2 and the entry 1, 0, 0, the spatial site (3, 4, 6) reduces to (1, 0,
      // 0) and is kept, while (2, 4, 6) is not.
      for (int k = 0; k < ZAM::Nd - 1; ++k)
        match = match && x[dirs[k]] % params.spatial_mask_size[k] == params.spatial_mask[e][k];
      kept = match;
    }
    if (!kept) continue;
    for (int s = 0; s < params.spin_mask.size(); ++s)
      for (int c = 0; c < params.color_mask.size(); ++c) {
        // The indices are in range because check ran first, and a value listed twice merely copies
        // the same number again.
        const int sp = params.spin_mask[s], co = params.color_mask[c];
        src.elem(i).elem(sp).elem(co) = eta.elem(i).elem(sp).elem(co);
      }
  }
  return src;
}

}  // namespace DiluteZNQuarkSourceConstEnv

}  // namespace Veltra
