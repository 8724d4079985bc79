// Partial dilution on average: on a random SU(3) field of 2^3 x 4, each of
// three quarks diluted into its four spins on the whole slice t0 (all
// colours and sites of a spin in one source), solved by PROPAGATOR_FERM,
// for 32 samples of three fresh seeds. Noises of different sites, colours
// and spins average to zero, so the mean of the stochastic nucleon
//   sum_{j,k,l} B(j,k,l)[m](p0, t) conj(A(j,k,l)[m'](p0, t0))
// approaches the point-source nucleon summed over the sources y of t0;
// each entry of the mean lies within five standard errors of it, and the
// entries largest in the exact correlator lie well within reach of the
// noise (the standard error below the exact value).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "stoch_baryon_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace stochbaryontest;

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::complex<double> C;
using ZAM::LatticeFermion;

std::string spinSource(int seed, int t, int spin) {
  return "<Source><version>1</version><SourceType>RAND_DILUTE_ZN_SOURCE</SourceType><ran_seed>"
         "<Seed><elem>" +
         std::to_string(seed) +
         "</elem><elem>7</elem><elem>0</elem><elem>0</elem></Seed></ran_seed><N>4</N><j_decay>3"
         "</j_decay><t_source>" +
         std::to_string(t) +
         "</t_source><spatial_mask_size>1 1 1</spatial_mask_size><spatial_mask><elem>0 0 0"
         "</elem></spatial_mask><color_mask>0 1 2</color_mask><spin_mask>" +
         std::to_string(spin) + "</spin_mask></Source>";
}

TEST(StochBaryonPartialDilution, MeanOverSeedsApproachesTheExactNucleon) {
  gaugetest::ensureLayout(2, 2, 2, 4);
  const Gauge u = gaugetest::gaugeFrom(41, gaugetest::randomSU3);
  storeWith<Gauge>("gauge", u, "<gauge/>", "<hand_gauge/>");
  const int t0 = 1, Lt = 4, samples = 32;
  NamedObjectMap& map = TheNamedObjMap::Instance();

  const auto op = makeNucleon(u);
  const SftMom phases(0, false, 3);

  std::vector<C> sum(16 * Lt, 0.0), sum2(16 * Lt, 0.0);
  for (int n = 0; n < samples; ++n) {
    std::vector<LatticeFermion> eta[3], psi[3];
    std::vector<const LatticeFermion*> pe[3], pp[3];
    for (int q = 0; q < 3; ++q)
      for (int s = 0; s < 4; ++s) {
        runAll(makeSource("MAKE_SOURCE_FERM", spinSource(100 + 3 * n + q, t0, s), "gauge", "eta") +
               propagator("PROPAGATOR_FERM", propParam(wilsonAction()), "eta", "psi"));
        eta[q].push_back(map.getData<LatticeFermion>("eta"));
        psi[q].push_back(map.getData<LatticeFermion>("psi"));
        map.erase("eta");
        map.erase("psi");
      }
    for (int q = 0; q < 3; ++q)
      for (int s = 0; s < 4; ++s) {
        pe[q].push_back(&eta[q][s]);
        pp[q].push_back(&psi[q][s]);
      }
    const auto A = baryonInsertion(*op, pe[0], pe[1], pe[2], -1, phases);
    const auto B = baryonInsertion(*op, pp[0], pp[1], pp[2], 1, phases);
    const std::vector<C> c = stochasticNucleon(A, B, t0, Lt);
    for (size_t i = 0; i < c.size(); ++i) {
      sum[i] += c[i];
      sum2[i] += C(c[i].real() * c[i].real(), c[i].imag() * c[i].imag());
    }
  }

  // The exact value: the point-source nucleon from every site of t0.
  std::vector<C> exact(16 * Lt, 0.0);
  for (int y = 0; y < 8; ++y) {
    const std::string site = std::to_string(y & 1) + " " + std::to_string((y >> 1) & 1) + " " +
                             std::to_string(y >> 2) + " " + std::to_string(t0);
    runAll(makeSource("MAKE_SOURCE", pointSource(site), "gauge", "pt") +
           propagator("PROPAGATOR", propParam(wilsonAction()), "pt", "S"));
    const std::vector<C> e = pointNucleon(map.getData<ZAM::LatticePropagator>("S"), phases);
    for (size_t i = 0; i < e.size(); ++i) exact[i] += e[i];
    map.erase("pt");
    map.erase("S");
  }
  map.erase("gauge");

  double largest = 0;
  size_t at = 0;
  for (size_t i = 0; i < exact.size(); ++i)
    if (std::abs(exact[i]) > largest) largest = std::abs(exact[i]), at = i;
  ASSERT_GT(largest, 1e-6);
  for (size_t i = 0; i < exact.size(); ++i) {
    const C mean = sum[i] / double(samples);
    // The standard error of the real and of the imaginary part.
    const double er = std::sqrt(
        std::max(0.0, sum2[i].real() / samples - mean.real() * mean.real()) / (samples - 1));
    const double ei = std::sqrt(
        std::max(0.0, sum2[i].imag() / samples - mean.imag() * mean.imag()) / (samples - 1));
    EXPECT_LE(std::fabs(mean.real() - exact[i].real()), 5 * er + 1e-12 * largest) << i;
    EXPECT_LE(std::fabs(mean.imag() - exact[i].imag()), 5 * ei + 1e-12 * largest) << i;
    if (i == at) {
      EXPECT_LT(std::hypot(er, ei), std::abs(exact[i])) << i;
    }
  }
}

}  // namespace
