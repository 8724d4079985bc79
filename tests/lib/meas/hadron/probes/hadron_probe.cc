// Fatal paths of the hadron contractions and spin insertions, one per mode,
// on a 4^3 x 8 lattice: each must print its message and end the job, so
// "probe done" on the standard output means it did not.
//   hadron_probe --MODE
#include <sstream>
#include <string>

#include "core/handle.h"
#include "meas/hadron/barcomp_w.h"
#include "meas/hadron/baryon_operator_aggregate_w.h"
#include "meas/hadron/barspinmat_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mescomp_w.h"
#include "meas/hadron/simple_baryon_operator_w.h"
#include "meas/hadron/spin_insertion.h"
#include "meas/hadron/spin_insertion_aggregate.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "probe_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"

namespace {

using namespace Veltra;

// Links, propagators and the zero-momentum phases along direction 3 are all valid, which leaves n
// as the only bad argument. The modes pass 1 and 5.
void currents(int n) {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  const ZAM::LatticePropagator q = ZAM::zero;
  ZAM::XMLBufferWriter w;
  // The writer needs an open root element before curcor2 can add its group to the document.
  ZAM::push(w, "root");
  curcor2(u, q, q, SftMom(0, false, 3), 0, n, w, "Currents");
}

// The key goes both into the record and to the factory, so the two agree and only gamma is out of
// range. Products of four gamma matrices are numbered 0 to 15, and the modes try the neighbours 16
// and -1.
void insertion(const std::string& key, int gamma) {
  std::istringstream is("<SourceSpinInsertion><SpinInsertionType>" + key +
                        "</SpinInsertionType><gamma>" + std::to_string(gamma) +
                        "</gamma></SourceSpinInsertion>");
  ZAM::XMLReader xml(is);
  // The handle owns the object the factory returns, so it is released if the mode gets this far.
  Handle<SpinInsertion<ZAM::LatticePropagator>> h(
      ThePropSpinInsertionFactory::Instance().createObject(key, xml, "/SourceSpinInsertion"));
}

// A flat block array made from an array of the other kind's rank.
void flattenWrongRank(bool baryon) {
  // The length of extents sets the rank of blocks. The baryon conversion is given rank 5 and the
  // meson one rank 7, the reverse of what they take.
  ZAM::multi1d<int> extents(baryon ? 5 : 7);
  // Sets every extent to 2, which keeps the arrays small: 32 elements at rank 5 and 128 at rank 7.
  extents = 2;
  const ZAM::multiNd<ZAM::Complex> blocks(extents);
  ZAM::multi1d<ZAM::Complex> flat;
  if (baryon) convertBarcomp(flat, blocks, 3);
  else convertMescomp(flat, blocks, 3);
}

// A NUCLEON operator of the version and source smearing key given, applied
// with isign.
void nucleon(int version, const std::string& source_key, int isign) {
  // Sink and link smearing stay at NONE, so a failure can only come from the version, the source
  // key or isign.
  std::istringstream is("<B><version>" + std::to_string(version) +
                        "</version><SourceQuarkSmearing><wvf_kind>" + source_key +
                        "</wvf_kind></SourceQuarkSmearing><SinkQuarkSmearing><wvf_kind>NONE"
                        "</wvf_kind></SinkQuarkSmearing><LinkSmearing><LinkSmearingType>NONE"
                        "</LinkSmearingType></LinkSmearing></B>");
  ZAM::XMLReader xml(is);
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = 1.0;
  // The bad version and the unknown smearing key are given with a valid isign. --nucleon-isign-0
  // has a good record instead, so it must get past this creation and fail in the call below.
  Handle<BaryonOperator<ZAM::LatticeFermion>> op(
      TheBaryonOperatorFactory::Instance().createObject("NUCLEON", xml, "/B", u));
  const ZAM::LatticeFermion q = ZAM::zero;
  (*op)(q, q, q, isign);
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] {
        // insertion and nucleon find their classes by key in these factories. Without the
        // registrations the valid keys would be unknown too, and a mode would end the job for the
        // wrong reason.
        SpinInsertionEnv::registerAll();
        QuarkSmearingEnv::registerAll();
        LinkSmearingEnv::registerAll();
        BaryonOperatorEnv::registerAll();
      },
      {
          {"--cgk-minus-1", [] { BaryonSpinMats::Cgk(-1); }},
          {"--cgk-4", [] { BaryonSpinMats::Cgk(4); }},
          {"--cgknr-0", [] { BaryonSpinMats::CgkNR(0); }},
          {"--cg4gk-0", [] { BaryonSpinMats::Cg4gk(0); }},
          {"--currents-1", [] { currents(1); }},
          {"--currents-5", [] { currents(5); }},
          {"--left-gamma-16", [] { insertion("LEFT_GAMMA_INSERTION", 16); }},
          {"--right-gamma-minus-1", [] { insertion("RIGHT_GAMMA_INSERTION", -1); }},
          {"--barcomp-rank-5", [] { flattenWrongRank(true); }},
          {"--mescomp-rank-7", [] { flattenWrongRank(false); }},
          {"--nucleon-version-1", [] { nucleon(1, "NONE", 1); }},
          {"--nucleon-isign-0", [] { nucleon(2, "NONE", 0); }},
          {"--nucleon-smearing-key", [] { nucleon(2, "NO_SUCH_SMEARING", 1); }},
      });
}
