// STOCH_BARYON and its operator record, 4^3 x 8, on 1 and 4 processes:
//  - the flat form of a record of quarks with 2, 3 and 4 dilutions and
//    four components: header (6,0),(3,4),(2,4),(P,T), every ordering
//    stored with its own extents, an empty record the header alone; the
//    record XML with its seeds and orderings;
//  - the projections of one ordering against the Fourier sums of the
//    operator's components taken one by one;
//  - the whole chain in the program's order on a random SU(3) field:
//    diluted Z(N) sources (one per time slice, three seeds), their
//    solutions by PROPAGATOR_FERM written to files, STOCH_BARYON reading
//    them back. The run leaves the generator as it found it; the source
//    operator vanishes unless all three sources lie on one slice, and
//    there off that slice; NUCLEON is symmetric in its first two quarks,
//    so ordering 1 0 2 at (k, j, l) equals ordering 0 1 2 at (j, k, l), in
//    both operators of the file. A GROUP_BARYON term from XML runs on the
//    same files, one component a call.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/stoch_baryon_operator.h"
#include "meas/inline/hadron/stoch_quark_solutions.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "stoch_baryon_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

using namespace Veltra;
using namespace stochbaryontest;

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::complex<double> C;

const int kPerms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}};

// A record of quarks with 2, 3 and 4 dilutions, M components, P momenta
// and T slices; each value names where it stands.
BaryonOperator_t handMade(int M, int P, int T) {
  const int D[3] = {2, 3, 4};
  BaryonOperator_t op;
  op.perms.resize(6);
  op.orderings.resize(6);
  for (int o = 0; o < 6; ++o) {
    op.perms[o].resize(3);
    for (int n = 0; n < 3; ++n) op.perms[o][n] = kPerms[o][n];
    auto& table = op.orderings[o].op;
    table.resize(D[kPerms[o][0]], D[kPerms[o][1]], D[kPerms[o][2]]);
    for (int j = 0; j < table.size3(); ++j)
      for (int k = 0; k < table.size2(); ++k)
        for (int l = 0; l < table.size1(); ++l) {
          auto& ind = table(j, k, l).ind;
          ind.resize(M);
          for (int m = 0; m < M; ++m) {
            ind[m].resize(P, T);
            for (int p = 0; p < P; ++p)
              for (int t = 0; t < T; ++t)
                ind[m](p, t) =
                    ZAM::cmplx(ZAM::Real(100000 * o + 10000 * j + 1000 * k + 100 * l + 10 * m + t),
                               ZAM::Real(p));
          }
        }
  }
  return op;
}

TEST(BaryonOperatorRecord, FlatFormHeaderAndOwnExtents) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  const int M = 4, P = 2, T = 8;
  const ZAM::multi1d<ZAM::Complex> flat = handMade(M, P, T).serialize();
  ASSERT_EQ(flat.size(), 4 + 6 * 24 * M * P * T);
  const C header[4] = {C(6, 0), C(3, 4), C(2, 4), C(P, T)};
  for (int h = 0; h < 4; ++h) EXPECT_EQ(value(flat[h]), header[h]) << h;
  const int entry = M * P * T, block = 24 * entry;
  // The last value of ordering 1 (0 2 1: tables 2 x 4 x 3) is its entry
  // (1, 3, 2), component 3, momentum 1, slice 7; ordering 2 (1 0 2: 3 x 2
  // x 4) follows with its entry (0, 0, 0).
  EXPECT_EQ(value(flat[4 + 2 * block - 1]), C(100000 + 10000 + 3000 + 200 + 30 + 7, 1));
  EXPECT_EQ(value(flat[4 + 2 * block]), C(200000, 0));
  // Ordering 3 (1 2 0: 3 x 4 x 2), entry (2, 1, 0) begins at row 2 * 8 + 1 * 2.
  EXPECT_EQ(value(flat[4 + 3 * block + 18 * entry]), C(300000 + 20000 + 1000, 0));

  // No orderings: the header of zeros alone.
  const ZAM::multi1d<ZAM::Complex> none = BaryonOperator_t().serialize();
  ASSERT_EQ(none.size(), 4);
  for (int h = 0; h < 4; ++h) EXPECT_EQ(value(none[h]), C(0, 0));
}

TEST(BaryonOperatorRecord, XMLHoldsSeedsAndOrderings) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  BaryonOperator_t op = handMade(1, 1, 1);
  op.mom2_max = 1;
  op.j_decay = 3;
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "top");
  write(xml, "SourceBaryonOperator", op);
  write(xml, ".", op);
  ZAM::pop(xml);
  ZAM::XMLReader r(xml);
  EXPECT_EQ(r.count("/top/SourceBaryonOperator/*"), 7);
  for (const char* seed : {"seed_l", "seed_m", "seed_r"})
    EXPECT_EQ(r.count(std::string("/top/SourceBaryonOperator/") + seed + "/Seed/elem"), 4);
  EXPECT_EQ(r.count("/top/SourceBaryonOperator/perms/elem"), 6);
  std::string perm;
  ZAM::read(r, "/top/SourceBaryonOperator/perms/elem[2]", perm);
  EXPECT_EQ(perm, "0 2 1");
  EXPECT_EQ(r.count("/top/version"), 1);
  EXPECT_EQ(r.count("/top/perms"), 1);
}

TEST(BaryonOperatorRecord, ProjectionsAreTheFourierSumsOfEachComponent) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  const Gauge u = gaugetest::gaugeFrom(61, gaugetest::randomSU3);
  const auto op = makeNucleon(u);
  std::vector<ZAM::LatticeFermion> f;
  for (unsigned s = 0; s < 5; ++s) f.push_back(gaugetest::randomField<ZAM::LatticeFermion>(70 + s));
  const std::vector<const ZAM::LatticeFermion*> a = {&f[0], &f[1]}, b = {&f[2]}, c = {&f[3], &f[4]};
  const SftMom phases(1, false, 3);
  for (int isign : {1, -1}) {
    const auto ins = baryonInsertion(*op, a, b, c, isign, phases);
    ASSERT_EQ(ins.op.size3(), 2);
    ASSERT_EQ(ins.op.size2(), 1);
    ASSERT_EQ(ins.op.size1(), 2);
    for (int j = 0; j < 2; ++j)
      for (int l = 0; l < 2; ++l) {
        const ZAM::multi1d<ZAM::LatticeComplex> d = (*op)(*a[j], *b[0], *c[l], isign);
        const auto& ind = ins.op(j, 0, l).ind;
        ASSERT_EQ(ind.size(), d.size());
        for (int m = 0; m < d.size(); ++m) {
          const ZAM::multi2d<ZAM::Complex> want = phases.sft(d[m]);
          ASSERT_EQ(ind[m].size2(), phases.numMomenta());
          ASSERT_EQ(ind[m].size1(), 8);
          for (int p = 0; p < want.size2(); ++p)
            for (int t = 0; t < want.size1(); ++t)
              EXPECT_LE(std::abs(value(ind[m](p, t)) - value(want(p, t))),
                        1e-12 * (1 + std::abs(value(want(p, t)))));
        }
      }
  }
}

TEST(StochBaryon, OperatorsFromSolutionFilesVanishOffTheSourceSliceAndKeepTheSymmetry) {
  gaugetest::ensureLayout(4, 4, 4, 8);
  const Gauge u = gaugetest::gaugeFrom(57, gaugetest::randomSU3);
  storeWith<Gauge>("gauge", u, "<gauge/>", "<hand_gauge><seed>57</seed></hand_gauge>");
  const int Lt = 8;
  const std::string stem = "stoch_baryon";
  std::string entries;
  std::vector<std::vector<std::string>> files(3);
  for (int q = 0; q < 3; ++q) entries += solveSlices(q, 11 + 6 * q, Lt, files[q], 3, stem);
  const std::string op_file =
      "stoch_baryon_ops_np" + std::to_string(ZAM::Layout::numNodes()) + ".lime";
  entries += stochBaryon(files, op_file);
  // The same quarks through a group baryon term made from XML.
  const std::string group_file =
      "stoch_baryon_group_np" + std::to_string(ZAM::Layout::numNodes()) + ".lime";
  entries += stochBaryon(files, group_file, 2, groupTermOperator());

  ZAM::Seed before, after;
  ZAM::RNG::savern(before);
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  runEntries(entries, out);
  ZAM::pop(out);
  ZAM::RNG::savern(after);
  EXPECT_TRUE(sameSeed(before, after));
  ZAM::XMLReader r(out);
  // Two STOCH_BARYON blocks: NUCLEON and the group term.
  for (const char* g : {"Norms", "OperatorA", "OperatorB", "Input/Param/mom2_max"})
    EXPECT_EQ(r.count(std::string("/run/elem/stoch_baryon/") + g), 2) << g;
  EXPECT_EQ(r.count("/run/elem/stoch_baryon/Input/Param/BaryonOperator"), 0);
  EXPECT_EQ(r.count("/run/elem/stoch_baryon/Input/NamedObject/Prop/operator/elem"), 6);

  // The file is read on the primary node, which holds it.
  if (ZAM::Layout::primaryNode()) {
    const int M = 4, entry = M * Lt, block = Lt * Lt * Lt * entry;
    // Value of component m, slice t, entry (j, k, l) of ordering o.
    auto at = [&](const std::vector<C>& v, int o, int j, int k, int l, int m, int t) {
      return v[4 + o * block + ((j * Lt + k) * Lt + l) * entry + m * Lt + t];
    };
    double source_scale = 0, off = 0, scale[2] = {0, 0}, asym[2] = {0, 0};
    for (int rec = 0; rec < 2; ++rec) {
      const std::vector<C> v = binaryRecord(op_file, rec);
      ASSERT_EQ(v.size(), size_t(4 + 6 * block));
      const C header[4] = {C(6, 0), C(Lt, Lt), C(Lt, M), C(1, Lt)};
      for (int h = 0; h < 4; ++h) EXPECT_EQ(v[h], header[h]) << h;
      for (int j = 0; j < Lt; ++j)
        for (int k = 0; k < Lt; ++k)
          for (int l = 0; l < Lt; ++l)
            for (int m = 0; m < M; ++m)
              for (int t = 0; t < Lt; ++t) {
                const C a = at(v, 0, j, k, l, m, t);
                scale[rec] = std::max(scale[rec], std::abs(a));
                asym[rec] = std::max(asym[rec], std::abs(a - at(v, 2, k, j, l, m, t)));
                if (rec == 1) continue;
                if (j == k && k == l && l == t)
                  source_scale = std::max(source_scale, std::abs(a));
                else
                  off = std::max(off, std::abs(a));
              }
    }
    EXPECT_GT(source_scale, 1.0);
    EXPECT_EQ(off, 0.0);
    for (int rec = 0; rec < 2; ++rec) {
      EXPECT_GT(scale[rec], 1e-6) << rec;
      EXPECT_LE(asym[rec], 1e-13 * scale[rec]) << rec;
    }
    for (const auto& q : files)
      for (const std::string& f : q) std::remove(f.c_str());
    // One component: the header (6,0),(8,8),(8,1),(1,8).
    const std::vector<C> g = binaryRecord(group_file, 1);
    ASSERT_EQ(g.size(), size_t(4 + 6 * Lt * Lt * Lt * Lt));
    EXPECT_EQ(g[2], C(Lt, 1));
    EXPECT_EQ(g[3], C(1, Lt));
    std::remove(op_file.c_str());
    std::remove(group_file.c_str());
  }
  TheNamedObjMap::Instance().erase("gauge");
}

}  // namespace
