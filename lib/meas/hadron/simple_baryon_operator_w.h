// The baryon operator "NUCLEON": quark smearing at the source or the sink,
// link smearing of the operator's own gauge field, and the Cg5 diquark.
//
// SimpleBaryonOperatorEnv::Params  SourceQuarkSmearing, SinkQuarkSmearing
//     (keys at wvf_kind) and LinkSmearing (key at LinkSmearingType), each
//     kept as text; read with version 2 required ("NUCLEON: parameter
//     version N unsupported." otherwise, code 1; a missing group is the
//     reader's text). Written: version 2, BaryonOperatorType NUCLEON, the
//     three group texts in that order.
// BarNuclCg5(params, u)  copies u and smears the copy once with the link
//     smearing (printing "Link smearing type = KEY"), and makes the two
//     quark smearings; the caller's field is never touched. A text error
//     there (an unknown key, after the factory's own report) prints
//     "NUCLEON: Caught Exception smearing: " and the text and ends the job
//     (code 1). The smearing factories must have been filled before.
// BarNuclCg5::operator()(q1, q2, q3, isign)  collective: copies of the
//     three quarks smeared by the sink smearing (isign +1) or the source
//     smearing (-1; the smearing NONE makes no copies), then four fields
//     in one pass over the sites: at every site, with g = Gamma(5),
//       d[k] = sum_{a,b} g(a, b) eps_ijl q1[a]_i q2[b]_j q3[k]_l,
//     component k of the third quark kept open. Any other isign prints
//     "NUCLEON: illegal isign" and ends the job (code 1).
// SimpleBaryonOperatorEnv::registerAll()  enters "NUCLEON" in the factory
//     on the first call and returns whether the key was new; later calls
//     return true.
#ifndef VELTRA_SIMPLE_BARYON_OPERATOR_W_H
#define VELTRA_SIMPLE_BARYON_OPERATOR_W_H

#include <string>

#include "core/handle.h"
#include "core/param_record.h"
#include "meas/hadron/baryon_operator.h"
#include "meas/smear/quark_smearing.h"

namespace Veltra {
namespace SimpleBaryonOperatorEnv {

extern const std::string name;
bool registerAll();

struct Params {
  GroupXML_t source_quark_smearing;
  GroupXML_t sink_quark_smearing;
  GroupXML_t link_smearing;
  static const RecordLayout<Params>& layout();
};
VELTRA_RECORD_IO(Params)

class BarNuclCg5 : public BaryonOperator<ZAM::LatticeFermion> {
 public:
  BarNuclCg5(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);
  ZAM::multi1d<ZAM::LatticeComplex> operator()(const ZAM::LatticeFermion& q1,
                                               const ZAM::LatticeFermion& q2,
                                               const ZAM::LatticeFermion& q3,
                                               int isign) const override;

 private:
  Params params;
  ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  Handle<QuarkSmearing<ZAM::LatticeFermion>> source_smearing;
  Handle<QuarkSmearing<ZAM::LatticeFermion>> sink_smearing;
};

}  // namespace SimpleBaryonOperatorEnv
}  // namespace Veltra

#endif
