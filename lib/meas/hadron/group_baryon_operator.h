// The group-theoretical baryon operators: the elemental three-quark term
// GroupBaryonQQQ ("GROUP_BARYON" in the baryon-operator factory) and the
// operator GroupBaryonOp, both BaryonOperator<LatticeFermion>.
//
// Both take the three quarks into the DeGrand-Rossi spin basis (U =
// DiracToDRMat(), (U psi)_a = sum_b U(a, b) psi_b), displace the quark of
// slot i by the selection of slot i (quarks[i]: spin, disp_code, disp_dir,
// disp_len; displacement(u, psi, L, dir) with L = disp_len for PLUS and
// -disp_len for MINUS) into a cache of one map per slot keyed by code, and
// contract colours:
//   T(a, b, c) = colorContract(peekSpin(M0[c_a], s_a), peekSpin(M1[c_b], s_b),
//                              peekSpin(M2[c_c], s_c)),
// Mi map i, c_j and s_j the code and spin of selection j.
//
//  registerKey()  the first call registers the link, source and sink
//      smearings and "GROUP_BARYON" (the AND of the four results); later
//      calls return true. The baryon-operator aggregate calls this one, so
//      that the program's start prints nothing of it.
//  registerAll()  registerKey(), and on every call "registered everything"
//      on the process's standard output.
//  groupBaryon(xml, path, u)  the factory's creation function: a new
//      GroupBaryonQQQ of Params(xml, path) and u (the caller owns it).
//  GroupBaryonQQQ(p, u)  copies p and u; its quark selections are those of
//      p.quark_selections (Param/Quarks); makes (and drops) the source and
//      the sink smearing of p to check them, printing "Source quark
//      smearing type = KEY" and "Sink quark smearing type = KEY". init(p,
//      u) does the same for a term of a list, with "Source = KEY" and
//      "Sink = KEY", and leaves the selections and tables as they are.
//  GroupBaryonQQQ::operator()(q1, q2, q3, isign)  one field, T(0, 1, 2);
//      no smearing.
//  GroupBaryonQQQ::operator()(d)  the diluted Z(N) noise of the scheme d,
//      made by the RAND_DILUTE_ZN_SOURCE construction (the run's generator
//      left as it was); a t_source outside the lattice or a mask or period
//      the construction refuses ends the job with name and the message.
//  GroupBaryonOp(p, u)  copies p and u, smears the copy of u with p's link
//      smearing ("Link smearing type = KEY"), makes p's source and sink
//      quark smearings (each at its group's own path); selections from
//      p.quark_selections.
//  GroupBaryonOp::operator()(q1, q2, q3, isign)  PLUS: the quarks sink-
//      smeared, then displaced; one field T(0, 1, 2). MINUS: displaced,
//      then every cached field source-smeared; six fields 2 T(0,1,2),
//      T(1,0,2), T(0,2,1), -2 T(2,1,0), -T(1,2,0), -T(2,0,1). For MINUS
//      map i holds quark i displaced by every selection's code, so each
//      contraction reads fields that were made for it.
//  GroupBaryonOp::serialize()  the flat form of the terms' tables
//      (stoch_baryon_operator.h, header (n,0),(E2,E3),(E1,0),(M,T)); a
//      count that differs from the header's ends the job with ": size
//      mismatch in serialization".
//  operatorFields(qqq, num_operators, q1, q2, q3, isign)  the operators of
//      a list of terms (ReadTextInput): entry k the sum over the terms and
//      their contributions to operator k of coefficient times the term's
//      field. An operator index outside 0..num_operators-1 ends the job.
// Failures end the job (code 1) with the object's name (usually empty)
// and: ": illegal isign"; ": a term needs 3 quark selections but has N";
// ": Caught Exception smearing: " and the text for a smearing that cannot
// be made. Every call is collective.
#ifndef VELTRA_GROUP_BARYON_OPERATOR_H
#define VELTRA_GROUP_BARYON_OPERATOR_H

#include <map>
#include <string>

#include "core/handle.h"
#include "meas/hadron/baryon_operator.h"
#include "meas/hadron/group_baryon_params.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/quark_source_sink.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {
namespace GroupBaryonOperatorEnv {

bool registerKey();
bool registerAll();
BaryonOperator<ZAM::LatticeFermion>* groupBaryon(ZAM::XMLReader& xml, const std::string& path,
                                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

// One map per quark slot: the slot's prepared quark under each code.
typedef ZAM::multi1d<std::map<int, ZAM::LatticeFermion>> DisplacementCache;

class GroupBaryonOp;

class GroupBaryonQQQ : public BaryonOperator<ZAM::LatticeFermion> {
 public:
  typedef QuarkSelection_t Quark_t;
  struct QQQHybridList_t {
    ZAM::multi2d<ZAM::Complex> values;
  };
  struct QQQOrdering_t {
    ZAM::multi3d<QQQHybridList_t> op;
  };

  GroupBaryonQQQ();
  GroupBaryonQQQ(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);
  void init(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

  ZAM::multi1d<ZAM::LatticeComplex> operator()(const ZAM::LatticeFermion& q1,
                                               const ZAM::LatticeFermion& q2,
                                               const ZAM::LatticeFermion& q3,
                                               int isign) const override;
  ZAM::LatticeFermion operator()(Params::dilution_t d) const;

  ZAM::multi1d<Quark_t> quarks;
  ZAM::multi1d<QQQOrdering_t> orderings;
  int num_ops = 0;
  ZAM::multi1d<ZAM::Complex> coeffs;
  ZAM::multi1d<int> op_index;
  ZAM::multi1d<std::string> labels;
  ZAM::multi1d<GroupBaryonOp*> op_ptrs;
  Params params;
  ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  ZAM::SpinMatrix dirac_to_dr;
  int index = 0;
  std::string name;

 private:
  void checkSmearings(const char* source_line, const char* sink_line) const;
};

class GroupBaryonOp : public BaryonOperator<ZAM::LatticeFermion> {
 public:
  typedef QuarkSelection_t Quark_t;
  struct termInCorr_t {
    ZAM::multi3d<ZAM::multi2d<ZAM::Complex>> op;
  };

  GroupBaryonOp();
  GroupBaryonOp(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

  ZAM::multi1d<ZAM::LatticeComplex> operator()(const ZAM::LatticeFermion& q1,
                                               const ZAM::LatticeFermion& q2,
                                               const ZAM::LatticeFermion& q3,
                                               int isign) const override;
  ZAM::multi1d<ZAM::Complex> serialize() const;

  std::string label;
  std::string name;
  ZAM::multi1d<Quark_t> quarks;
  ZAM::multi1d<termInCorr_t> terms;
  BaryonOperator_t bar_op;
  Params params;
  ZAM::multi1d<ZAM::LatticeColorMatrix> u;
  ZAM::SpinMatrix dirac_to_dr;
  Handle<QuarkSmearing<ZAM::LatticeFermion>> source_quark_smearing_obj;
  Handle<QuarkSmearing<ZAM::LatticeFermion>> sink_quark_smearing_obj;
};

ZAM::multi1d<ZAM::LatticeComplex> operatorFields(const ZAM::multi1d<GroupBaryonQQQ>& qqq,
                                                 int num_operators, const ZAM::LatticeFermion& q1,
                                                 const ZAM::LatticeFermion& q2,
                                                 const ZAM::LatticeFermion& q3, int isign);

}  // namespace GroupBaryonOperatorEnv
}  // namespace Veltra

#endif
