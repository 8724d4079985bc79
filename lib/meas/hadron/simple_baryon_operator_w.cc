// The baryon operator "NUCLEON" (see simple_baryon_operator_w.h).
#include "meas/hadron/simple_baryon_operator_w.h"

#include <sstream>

#include "core/caught_error.h"
#include "meas/hadron/barspinmat_w.h"
#include "meas/hadron/hadron_sites.h"
#include "meas/smear/link_smearing.h"
#include "meas/smear/no_quark_smearing.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {
namespace SimpleBaryonOperatorEnv {

// Combines three quark fields into colour singlets with one spin index left open. registerAll()
// puts barNuclCg5 in the factory; that reads a Params and constructs a BarNuclCg5, which smears
// its own copy of the links once and makes both quark smearings. A call of operator() then picks
// one of the two by isign, smears the quarks with those links and contracts site by site. The
// string below is the factory key, the record's constant and the prefix of the messages.
const std::string name = "NUCLEON";

const RecordLayout<Params>& Params::layout() {
  using P = Params;
  // The last argument of a group names the child element that holds its id, the key by which the
  // smearing is looked up.
  static const RecordLayout<P> l =
      RecordLayout<P>("SimpleBaryonOperatorEnv::Params")
          .version(Versions{{2}, 2}.refusal(name + ": parameter version "))
          .constant("BaryonOperatorType", name)
          .group("SourceQuarkSmearing", &P::source_quark_smearing, "wvf_kind")
          .group("SinkQuarkSmearing", &P::sink_quark_smearing, "wvf_kind")
          .group("LinkSmearing", &P::link_smearing, "LinkSmearingType");
  return l;
}

namespace {

BaryonOperator<ZAM::LatticeFermion>* barNuclCg5(ZAM::XMLReader& xml, const std::string& path,
                                                const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  Params p;
  read(xml, path, p);
  return new BarNuclCg5(p, u);
}

bool registered = false;

// The quark smearing of a group, made from its text.
QuarkSmearing<ZAM::LatticeFermion>* quarkSmearing(const GroupXML_t& g, const std::string& path) {
  // g.xml holds the group as a document of its own, so path starts at that document's root, as in
  // /SinkQuarkSmearing, and not at the group's place in the job's input.
  std::istringstream is(g.xml);
  ZAM::XMLReader top(is);
  return TheFermSmearingFactory::Instance().createObject(g.id, top, path);
}

}  // namespace

bool registerAll() {
  if (registered) return true;
  const bool success = TheBaryonOperatorFactory::Instance().registerObject(name, barNuclCg5);
  // Set whatever registerObject answered, so a second call neither registers again nor repeats a
  // false answer.
  registered = true;
  return success;
}

BarNuclCg5::BarNuclCg5(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u_)
    : params(p), u(u_.size()) {
  for (int mu = 0; mu < u.size(); ++mu) u[mu] = u_[mu];
  // Only exceptions thrown as std::string are turned into the end of the job here; one of another
  // type leaves the constructor.
  try {
    smearLinksOfGroup(params.link_smearing, "/LinkSmearing", u);
    source_smearing = Handle<QuarkSmearing<ZAM::LatticeFermion>>(
        quarkSmearing(params.source_quark_smearing, "/SourceQuarkSmearing"));
    sink_smearing = Handle<QuarkSmearing<ZAM::LatticeFermion>>(
        quarkSmearing(params.sink_quark_smearing, "/SinkQuarkSmearing"));
  } catch (const std::string& e) {
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

ZAM::multi1d<ZAM::LatticeComplex> BarNuclCg5::operator()(const ZAM::LatticeFermion& q1,
                                                         const ZAM::LatticeFermion& q2,
                                                         const ZAM::LatticeFermion& q3,
                                                         int isign) const {
  if (isign != 1 && isign != -1) ZAM::fatal(name, ": illegal isign");
  const bool sink = isign == 1;
  // Smeared copies only when the smearing changes the quarks: the
  // stochastic operators call this once for every triple of dilutions.
  const GroupXML_t& kind = sink ? params.sink_quark_smearing : params.source_quark_smearing;
  const ZAM::LatticeFermion* q[3] = {&q1, &q2, &q3};
  ZAM::multi1d<ZAM::LatticeFermion> smeared;
  if (kind.id != NoQuarkSmearingEnv::name) {
    // Sized before the loop, since q keeps pointers into smeared, whose elements must stay in
    // place until the site loop is done.
    smeared.resize(3);
    const QuarkSmearing<ZAM::LatticeFermion>& smear = sink ? *sink_smearing : *source_smearing;
    for (int n = 0; n < 3; ++n) {
      smeared[n] = *q[n];
      smear(smeared[n], u);
      q[n] = &smeared[n];
    }
  }

  using hadron_detail::Cplx;
  const hadron_detail::SparseSpin g = hadron_detail::sparse(BaryonSpinMats::Cg5());
  // Every site is written below: no zero fill first.
  ZAM::multi1d<ZAM::LatticeComplex> d(4);
  for (int x = 0; x < ZAM::Layout::sitesOnNode(); ++x) {
    Cplx f[3][4][3];
    for (int n = 0; n < 3; ++n)
      for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 3; ++c) {
          const auto& z = q[n]->elem(x).elem(s).elem(c);
          f[n][s][c] = Cplx(z.real(), z.imag());
        }
    // eps_ijl a_i b_j c_l = c . (a x b): the colour vector
    // w = sum over the entries g(a, b) of g(a, b) (q1[a] x q2[b]) serves
    // all four spins of the third quark.
    Cplx w[3];
    for (const hadron_detail::SpinEntry& e : g) {
      const Cplx* a = f[0][e.row];
      const Cplx* b = f[1][e.col];
      for (int l = 0; l < 3; ++l) {
        // Cyclic indices give the cross product: l = 0 takes i = 1, j = 2, hence a1 b2 - a2 b1; l
        // = 1 takes i = 2, j = 0; l = 2 takes i = 0, j = 1.
        const int i = (l + 1) % 3, j = (l + 2) % 3;
        w[l] = w[l] + e.v * (a[i] * b[j] - a[j] * b[i]);
      }
    }
    for (int k = 0; k < 4; ++k) {
      const Cplx v = w[0] * f[2][k][0] + w[1] * f[2][k][1] + w[2] * f[2][k][2];
      d[k].elem(x).elem().elem() = ZAM::RComplex<double>(v.re, v.im);
    }
  }
  return d;
}

}  // namespace SimpleBaryonOperatorEnv
}  // namespace Veltra
