// Fatal paths of MULTI_PROPAGATOR, one per mode, on a 4^3 x 8 lattice: each
// mode must print its message and end the job, so "probe done" on the
// standard output means it did not.
//   multi_propagator_probe MODE
#include <cmath>
#include <string>

#include "fermact_test_util.h"
#include "inline_test_util.h"
#include "overlap_fermact_test_util.h"

using namespace inlinetest;

namespace {

// A stored gauge field and a source with the given record (a
// LatticeFermion in place of the propagator when fermion_source; zero,
// or a random field times scale when scale is not 0), then the
// measurement with the given masses and action group.
void run(const std::string& record, const std::string& masses, const std::string& action,
         const std::string& prop_id = "mp", bool fermion_source = false, double scale = 0) {
  store("mp_u", statestest::unitGauge(), "<gauge_record/>");
  if (fermion_source) {
    ZAM::LatticeFermion zero = ZAM::zero;
    storeSource("mp_src", zero, record);
  } else {
    ZAM::LatticePropagator source = ZAM::zero;
    if (scale != 0) {
      ZAM::random(source);
      source *= ZAM::Real(scale);
    }
    storeSource("mp_src", source, record);
  }
  auto list = readList(
      "<elem><Name>MULTI_PROPAGATOR</Name><Param><version>9</version><quarkSpinType>FULL"
      "</quarkSpinType><MultiMasses>" + masses +
      "</MultiMasses><FermionAction>" + action +
      "</FermionAction><InvertParam><invType>CG_INVERTER</invType><RsdCG>1e-8</RsdCG>"
      "<MaxCG>100</MaxCG></InvertParam></Param><NamedObject><gauge_id>mp_u</gauge_id>"
      "<source_id>mp_src</source_id><prop_id>" + prop_id + "</prop_id></NamedObject></elem>");
  ZAM::XMLBufferWriter out;
  (*list[0])(1, out);
}

const std::string kMake =
    "<MakeSource><PropSource><version>6</version><Source><version>1</version>"
    "<SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay><t_srce>0 0 0 0</t_srce>"
    "</Source></PropSource></MakeSource>";
const std::string kSeq =
    "<SequentialSource><SeqSource><version>2</version><SeqSource><SeqSourceType>NUCL_U_UNPOL"
    "</SeqSourceType><j_decay>3</j_decay><t_sink>2</t_sink><sink_mom>0 0 0</sink_mom>"
    "</SeqSource></SeqSource></SequentialSource>";

const solvertest::ProbeModes& modes() {
  static const solvertest::ProbeModes m = {
      {"--mass-one", [] { run(kMake, "0.1 1", overlapacttest::group(0)); }},
      {"--sequential", [] { run(kSeq, "0.1", overlapacttest::group(0)); }},
      {"--no-header", [] { run("<Other/>", "0.1", overlapacttest::group(0)); }},
      {"--fermion-source", [] { run(kMake, "0.1", overlapacttest::group(0), "mp", true); }},
      {"--wilson",
       [] {
         run(kMake, "0.1",
             "<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.1</Mass>"
             "<boundary>1 1 1 -1</boundary>");
       }},
      {"--huge-source", [] { run(kMake, "0.1", overlapacttest::group(0), "mp", false, 1e300); }},
      {"--nan-source",
       [] { run(kMake, "0.1", overlapacttest::group(0), "mp", false, std::nan("")); }},
      {"--unknown-action", [] { run(kMake, "0.1", "<FermAct>NO_SUCH</FermAct>"); }},
      {"--duplicate",
       [] {
         Veltra::TheNamedObjMap::Instance().create<ZAM::LatticePropagator>("mp_000");
         run(kMake, "0.1", overlapacttest::group(0));
       }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) { return solvertest::runProbe(argc, argv, modes()); }
