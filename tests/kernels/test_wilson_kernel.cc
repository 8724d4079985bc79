// The Wilson hopping-term kernel against independent routes to D:
//  - the data-parallel layer's shift and Gamma (D written out as whole-field
//    expressions), for both signs and both checkerboards, on every site loop
//    the processor runs, on the process grids the registration gives;
//  - the free field: on unit links D is diagonal on plane waves;
//  - the sign: D(MINUS) is the adjoint of D(PLUS).
// And its contract: only the output half-field is written, only the input
// half-field is read, the vector form applies each slice in place, and the
// kernel starts and stops. A 4^3 x 8 lattice.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

#include "wilson_kernel_test_util.h"
#include "kiv.h"

using namespace ZAM;

namespace {

typedef std::complex<double> Cx;

class LatticeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { kerneltest::makeLattice(4); }
};
::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new LatticeEnvironment);

int half() { return Layout::sitesOnNode() / 2; }
double* words(LatticeFermion& f) { return reinterpret_cast<double*>(f.getF()); }
const double* words(const LatticeFermion& f) { return reinterpret_cast<const double*>(f.getF()); }

double globalMax(double v) {
  EXPECT_EQ(KIV_max_double(&v), 0);
  return v;
}

// Applies the kernel: the output half-field of checkerboard cb of chi from
// the other half-field of psi.
void apply(LatticeFermion& chi, const std::vector<double>& links, const LatticeFermion& psi, int cb,
           int dag) {
  const int64_t h = half();
  EXPECT_EQ(wfm_dslash(words(chi) + 24 * h * cb, links.data(), words(psi) + 24 * h * (1 - cb),
                       1 - cb, dag),
            0);
}

// The largest |a - b| over the sites of a subset, all nodes.
double maxDiff(const LatticeFermion& a, const LatticeFermion& b, const Subset& s) {
  double d = 0;
  for (int i = s.start(); i <= s.end(); ++i)
    for (int c = 0; c < 24; ++c) {
      const double x = std::fabs(words(a)[24 * i + c] - words(b)[24 * i + c]);
      if (!(x <= d)) d = x;  // a NaN wins
    }
  return globalMax(d);
}

double maxAbs(const LatticeFermion& a, const Subset& s) {
  double d = 0;
  for (int i = s.start(); i <= s.end(); ++i)
    for (int c = 0; c < 24; ++c) d = std::fmax(d, std::fabs(words(a)[24 * i + c]));
  return globalMax(d);
}

// Sites of the subset whose words differ from those of b, all nodes.
int changedSites(const LatticeFermion& a, const LatticeFermion& b, const Subset& s) {
  int n = 0;
  for (int i = s.start(); i <= s.end(); ++i)
    if (std::memcmp(words(a) + 24 * i, words(b) + 24 * i, 24 * sizeof(double)) != 0) ++n;
  EXPECT_EQ(KIV_sum_int(&n), 0);
  return n;
}

void fillNaN(LatticeFermion& f, const Subset& s) {
  for (int i = s.start(); i <= s.end(); ++i)
    for (int c = 0; c < 24; ++c) words(f)[24 * i + c] = std::numeric_limits<double>::quiet_NaN();
}

std::vector<int> paths() {
  std::vector<int> p;
  for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512})
    if (wfm_path_available(path)) p.push_back(path);
  return p;
}

class WilsonKernel : public ::testing::Test {
 protected:
  void SetUp() override {
    u.resize(Nd);
    for (int mu = 0; mu < Nd; ++mu) gaussian(u[mu]);
    links = kerneltest::packTransposed(u);
    gaussian(psi);
    arg = kerneltest::layoutArg();
    ASSERT_EQ(wfm_vec_init(&arg), 0);
  }
  void TearDown() override {
    wfm_vec_end(&arg);
    ASSERT_EQ(wfm_vec_started(), 0);
  }

  multi1d<LatticeColorMatrix> u;
  std::vector<double> links;
  LatticeFermion psi;
  WilsonArg arg;
};

TEST_F(WilsonKernel, EqualsShiftAndGammaOnTheTargetCheckerboardOnly) {
  for (int path : paths()) {
    ASSERT_EQ(wfm_set_path(path), 0);
    for (int dag : {0, 1}) {
      const LatticeFermion ref = kerneltest::referenceD(u, psi, dag ? -1 : 1);
      const double scale = maxAbs(ref, all);
      for (int cb : {0, 1}) {
        SCOPED_TRACE(std::string(wfm_path_name(path)) + " dag " + std::to_string(dag) + " cb " +
                     std::to_string(cb));
        // The kernel may read the other half of psi only: make this half
        // poison. And chi's other half must come back bit for bit.
        LatticeFermion in = psi;
        fillNaN(in, rb[cb]);
        LatticeFermion chi, before;
        gaussian(chi);
        before = chi;
        apply(chi, links, in, cb, dag);
        EXPECT_LE(maxDiff(chi, ref, rb[cb]), 1e-14 * scale);
        EXPECT_EQ(changedSites(chi, before, rb[1 - cb]), 0);
      }
    }
  }
}

TEST_F(WilsonKernel, SimdPathsAgreeWithThePortablePath) {
  for (int dag : {0, 1})
    for (int cb : {0, 1}) {
      ASSERT_EQ(wfm_set_path(WFM_PATH_PORTABLE), 0);
      LatticeFermion portable = zero;
      apply(portable, links, psi, cb, dag);
      const double scale = maxAbs(portable, rb[cb]);
      ASSERT_GT(scale, 1.0);
      for (int path : paths()) {
        if (path == WFM_PATH_PORTABLE) continue;
        ASSERT_EQ(wfm_set_path(path), 0);
        LatticeFermion chi = zero;
        apply(chi, links, psi, cb, dag);
        EXPECT_LE(maxDiff(chi, portable, rb[cb]), 1e-14 * scale)
            << wfm_path_name(path) << " dag " << dag << " cb " << cb;
      }
    }
}

TEST_F(WilsonKernel, MinusSignIsTheAdjoint) {
  // <a, D_cb(PLUS) b> = conj <b, D_(1-cb)(MINUS) a> with a on checkerboard
  // cb and b on the other one.
  LatticeFermion a, b;
  gaussian(a);
  gaussian(b);
  for (int path : paths()) {
    ASSERT_EQ(wfm_set_path(path), 0);
    for (int cb : {0, 1}) {
      LatticeFermion db = zero, da = zero;
      apply(db, links, b, cb, 0);
      apply(da, links, a, 1 - cb, 1);
      const Complex lhs = innerProduct(a, db, rb[cb]);
      const Complex rhs = innerProduct(b, da, rb[1 - cb]);
      const Cx l(lhs.elem().elem().elem().real(), lhs.elem().elem().elem().imag());
      const Cx r(rhs.elem().elem().elem().real(), rhs.elem().elem().elem().imag());
      EXPECT_LE(std::abs(l - std::conj(r)), 1e-12 * std::abs(l)) << wfm_path_name(path);
      EXPECT_GT(std::abs(l), 1.0);
    }
  }
}

// psi(x) = exp(i p.x) chi on unit links: D psi = M psi with
// M = sum_mu [2 cos p_mu - 2 i s sin p_mu gamma_mu].
TEST_F(WilsonKernel, FreeFieldPlaneWavesAreEigenvectors) {
  std::vector<double> unit(static_cast<size_t>(Layout::sitesOnNode()) * 144, 0.0);
  for (size_t k = 0; k < unit.size() / 18; ++k)
    for (int a = 0; a < 3; ++a) unit[18 * k + 8 * a] = 1.0;
  const multi1d<int>& L = Layout::lattSize();
  const int n[Nd] = {1, 0, 3, 5};
  double p[Nd];
  const double twopi = 6.283185307179586;
  for (int mu = 0; mu < Nd; ++mu) p[mu] = twopi * n[mu] / L[mu];
  Cx chi[4][3];
  for (int s = 0; s < 4; ++s)
    for (int a = 0; a < 3; ++a) chi[s][a] = Cx(0.3 * s - 0.2 * a + 0.1, 0.7 - 0.25 * s * a);

  auto phaseAt = [&](int k) {  // exp(i p.x) at on-node site k
    int c[Nd];
    Layout::siteCoordsOf(Layout::nodeNumber(), k, c);
    double px = 0;
    for (int mu = 0; mu < Nd; ++mu) px += p[mu] * c[mu];
    return std::polar(1.0, px);
  };
  LatticeFermion wave;
  for (int k = 0; k < Layout::sitesOnNode(); ++k) {
    const Cx e = phaseAt(k);
    double* w = words(wave) + 24 * k;
    for (int s = 0; s < 4; ++s)
      for (int a = 0; a < 3; ++a) {
        w[6 * s + 2 * a] = (e * chi[s][a]).real();
        w[6 * s + 2 * a + 1] = (e * chi[s][a]).imag();
      }
  }
  for (int path : paths()) {
    ASSERT_EQ(wfm_set_path(path), 0);
    for (int dag : {0, 1}) {
      const int sgn = dag ? -1 : 1;
      // M chi, with gamma_mu from the data-parallel layer's table.
      Cx mchi[4][3];
      for (int s = 0; s < 4; ++s)
        for (int a = 0; a < 3; ++a) {
          double cs = 0;
          for (int mu = 0; mu < Nd; ++mu) cs += 2 * std::cos(p[mu]);
          Cx v = cs * chi[s][a];
          for (int mu = 0; mu < Nd; ++mu) {
            const gamma_detail::Entry g = gamma_detail::kGamma[1 << mu][s];
            const Cx ph = g.phase == gamma_detail::kOne        ? Cx(1, 0)
                          : g.phase == gamma_detail::kMinusOne ? Cx(-1, 0)
                          : g.phase == gamma_detail::kI        ? Cx(0, 1)
                                                               : Cx(0, -1);
            v += Cx(0, -2.0 * sgn * std::sin(p[mu])) * ph * chi[g.col][a];
          }
          mchi[s][a] = v;
        }
      LatticeFermion d = zero;
      apply(d, unit, wave, 0, dag);
      apply(d, unit, wave, 1, dag);
      double err = 0;
      for (int k = 0; k < Layout::sitesOnNode(); ++k) {
        const Cx e = phaseAt(k);
        for (int s = 0; s < 4; ++s)
          for (int a = 0; a < 3; ++a) {
            const Cx got(words(d)[24 * k + 6 * s + 2 * a], words(d)[24 * k + 6 * s + 2 * a + 1]);
            err = std::fmax(err, std::abs(got - e * mchi[s][a]));
          }
      }
      EXPECT_LE(globalMax(err), 1e-13) << wfm_path_name(path) << " dag " << dag;
    }
  }
}

TEST_F(WilsonKernel, VectorFormAppliesEverySliceInPlace) {
  constexpr int n = 3;
  const int srcCb[n] = {1, 0, 1};
  std::vector<LatticeFermion> in(n), out(n), single(n);
  for (int i = 0; i < n; ++i) {
    gaussian(in[i]);
    gaussian(out[i]);
    single[i] = out[i];
  }
  const int64_t h = half();
  double* outs[n];
  const double* ins[n];
  for (int i = 0; i < n; ++i) {
    outs[i] = words(out[i]) + 24 * h * (1 - srcCb[i]);
    ins[i] = words(in[i]) + 24 * h * srcCb[i];
  }
  for (int dag : {0, 1}) {
    ASSERT_EQ(wfm_dslash_vec(n, outs, links.data(), ins, srcCb, dag), 0);
    for (int i = 0; i < n; ++i) {
      apply(single[i], links, in[i], 1 - srcCb[i], dag);
      EXPECT_EQ(changedSites(out[i], single[i], all), 0) << "slice " << i << " dag " << dag;
    }
  }
}

// Several fields of one checkerboard take the loop over fields; written by
// streaming stores or plain ones, every field gets the bits of its own
// application, on every path.
TEST_F(WilsonKernel, StreamedOutputHasTheBitsOfPlainStores) {
  constexpr int n = 4;
  const int srcCb[n] = {0, 0, 0, 0};
  std::vector<LatticeFermion> in(n), single(n);
  for (int i = 0; i < n; ++i) gaussian(in[i]);
  const int64_t h = half();
  const int64_t initial = wfm_get_stream_bytes();
  EXPECT_GT(initial, 0);
  const int best = wfm_get_path();
  for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512}) {
    if (!wfm_cpu_runs(path) || wfm_set_path(path) != 0) continue;
    for (int i = 0; i < n; ++i) {
      single[i] = zero;
      apply(single[i], links, in[i], 1, 0);
    }
    for (int64_t threshold : {int64_t{0}, int64_t{1} << 62}) {
      wfm_set_stream_bytes(threshold);
      std::vector<LatticeFermion> out(n);
      double* outs[n];
      const double* ins[n];
      for (int i = 0; i < n; ++i) {
        gaussian(out[i]);
        outs[i] = words(out[i]) + 24 * h;
        ins[i] = words(in[i]);
        // Streaming takes only outputs on 64-byte lines.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(outs[i]) % 64, 0u);
      }
      ASSERT_EQ(wfm_dslash_vec(n, outs, links.data(), ins, srcCb, 0), 0);
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(changedSites(out[i], single[i], rb[1]), 0)
            << wfm_path_name(path) << " threshold " << threshold << " field " << i;
    }
  }
  wfm_set_stream_bytes(-1);
  EXPECT_EQ(wfm_get_stream_bytes(), initial);
  ASSERT_EQ(wfm_set_path(best), 0);
}

TEST_F(WilsonKernel, StartsAndStops) {
  EXPECT_EQ(wfm_vec_started(), 1);
  EXPECT_EQ(arg.kitWord, half());
  EXPECT_EQ(arg.modeByte0, 0);
  EXPECT_EQ(arg.modeByte1, wfm_bgl_def);
  EXPECT_EQ(arg.modeWord, 1);
  EXPECT_EQ(wfm_get_path(), wfm_best_path());

  wfm_vec_end(&arg);
  EXPECT_EQ(wfm_vec_started(), 0);
  wfm_vec_end(&arg);  // a stopped kernel stays stopped
  EXPECT_EQ(wfm_vec_started(), 0);

  // Started again, it computes the same.
  ASSERT_EQ(wfm_vec_init(&arg), 0);
  LatticeFermion a = zero, b = zero;
  apply(a, links, psi, 1, 0);
  wfm_vec_end(&arg);
  ASSERT_EQ(wfm_vec_init(&arg), 0);
  apply(b, links, psi, 1, 0);
  EXPECT_EQ(changedSites(a, b, all), 0);
}

TEST(WilsonKernelPaths, BestPathIsAvailableAndNamed) {
  EXPECT_EQ(wfm_path_available(WFM_PATH_PORTABLE), 1);
  EXPECT_EQ(wfm_path_available(wfm_best_path()), 1);
  EXPECT_EQ(wfm_path_available(7), 0);
  EXPECT_EQ(wfm_set_path(7), -1);
  EXPECT_STREQ(wfm_path_name(WFM_PATH_PORTABLE), "portable");
  EXPECT_STREQ(wfm_path_name(WFM_PATH_AVX2), "avx2");
  EXPECT_STREQ(wfm_path_name(WFM_PATH_AVX512), "avx512");
}

}  // namespace
