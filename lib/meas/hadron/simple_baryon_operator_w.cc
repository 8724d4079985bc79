// The baryon operator "NUCLEON" (see simple_baryon_operator_w.h).
#include "meas/hadron/simple_baryon_operator_w.h"

#include <sstream>

#include "meas/hadron/barspinmat_w.h"
#include "meas/hadron/hadron_sites.h"
#include "meas/smear/link_smearing.h"
#include "zam.h"
#include "zam_stdio.h"

namespace Veltra {
namespace SimpleBaryonOperatorEnv {

const std::string name = "NUCLEON";

const RecordLayout<Params>& Params::layout() {
  using P = Params;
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
  std::istringstream is(g.xml);
  ZAM::XMLReader top(is);
  return TheFermSmearingFactory::Instance().createObject(g.id, top, path);
}

}  // namespace

bool registerAll() {
  if (registered) return true;
  const bool success = TheBaryonOperatorFactory::Instance().registerObject(name, barNuclCg5);
  registered = true;
  return success;
}

BarNuclCg5::BarNuclCg5(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u_)
    : params(p), u(u_.size()) {
  for (int mu = 0; mu < u.size(); ++mu) u[mu] = u_[mu];
  try {
    std::istringstream is(params.link_smearing.xml);
    ZAM::XMLReader top(is);
    ZARIR::cout << "Link smearing type = " << params.link_smearing.id << std::endl;
    Handle<LinkSmearing> link(TheLinkSmearingFactory::Instance().createObject(
        params.link_smearing.id, top, "/LinkSmearing"));
    (*link)(u);
    source_smearing = Handle<QuarkSmearing<ZAM::LatticeFermion>>(
        quarkSmearing(params.source_quark_smearing, "/SourceQuarkSmearing"));
    sink_smearing = Handle<QuarkSmearing<ZAM::LatticeFermion>>(
        quarkSmearing(params.sink_quark_smearing, "/SinkQuarkSmearing"));
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception smearing: ", e);
  }
}

ZAM::multi1d<ZAM::LatticeComplex> BarNuclCg5::operator()(const ZAM::LatticeFermion& q1,
                                                         const ZAM::LatticeFermion& q2,
                                                         const ZAM::LatticeFermion& q3,
                                                         int isign) const {
  if (isign != 1 && isign != -1) ZAM::fatal(name, ": illegal isign");
  ZAM::multi1d<ZAM::LatticeFermion> q(3);
  q[0] = q1;
  q[1] = q2;
  q[2] = q3;
  const QuarkSmearing<ZAM::LatticeFermion>& smear = isign == 1 ? *sink_smearing : *source_smearing;
  for (int n = 0; n < 3; ++n) smear(q[n], u);

  using hadron_detail::Cplx;
  const hadron_detail::SparseSpin g = hadron_detail::sparse(BaryonSpinMats::Cg5());
  ZAM::multi1d<ZAM::LatticeComplex> d(4);
  for (int k = 0; k < 4; ++k) d[k] = ZAM::zero;
  for (int x = 0; x < ZAM::Layout::sitesOnNode(); ++x) {
    Cplx f[3][4][3];
    for (int n = 0; n < 3; ++n)
      for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 3; ++c) {
          const auto& z = q[n].elem(x).elem(s).elem(c);
          f[n][s][c] = Cplx(z.real(), z.imag());
        }
    for (int k = 0; k < 4; ++k) {
      Cplx v;
      for (const hadron_detail::SpinEntry& e : g) {
        // eps_ijl of the first quark's spin a = row, the second's b = column.
        Cplx cc;
        for (int i = 0; i < 3; ++i) {
          const int j = (i + 1) % 3, l = (i + 2) % 3;
          cc = cc + f[0][e.row][i] * (f[1][e.col][j] * f[2][k][l] - f[1][e.col][l] * f[2][k][j]);
        }
        v = v + e.v * cc;
      }
      d[k].elem(x).elem().elem() = ZAM::RComplex<double>(v.re, v.im);
    }
  }
  return d;
}

}  // namespace SimpleBaryonOperatorEnv
}  // namespace Veltra
