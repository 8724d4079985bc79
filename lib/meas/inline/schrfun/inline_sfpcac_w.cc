// The SCHROEDINGER_FUNCTIONAL_PCAC measurement (see inline_sfpcac_w.h).
#include "meas/inline/schrfun/inline_sfpcac_w.h"

#include <ostream>
#include <sstream>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "meas/schrfun/sfpcac_w.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSFpcacEnv {
// Turns an entry into a parameter record, then builds the fermion action, its state and its solver
// on the named gauge field and hands them to SFpcac, which writes the correlators. The layouts do
// their checks while the entry is read, so a bad direction or unusable Z_A slices end the job
// before any solve. compute fetches the field, writes the head of the block and runs the rest
// under one guard.
const std::string name = "SCHROEDINGER_FUNCTIONAL_PCAC";
bool registerAll() {
  return registerMeasurement<InlineSFpcac>(name, {WilsonTypeFermActsEnv::registerAll});
}
}  // namespace InlineSFpcacEnv

const RecordLayout<InlineSFpcacParams::SFpcac_t>& InlineSFpcacParams::SFpcac_t::layout() {
  using S = SFpcac_t;
  static const RecordLayout<S> l =
      RecordLayout<S>("InlineSFpcacParams::SFpcac_t")
          // readDirection's own wording: "InlineSFpcacParams: decay_dir = D is not ..."
          .step(
              [](ZAM::XMLReader& xml, S& s, int) {
                // The range check has to happen at this point, because the outer record later uses
                // decay_dir as an index into lattSize().
                s.decay_dir = readDirection(xml, "decay_dir", "InlineSFpcacParams");
              },
              [](ZAM::XMLWriter& xml, const S& s) { ZAM::write(xml, "decay_dir", s.decay_dir); })
          .member("ZVfactP", &S::ZVfactP)
          .member("ZAfactP", &S::ZAfactP)
          .member("x0", &S::x0)
          .member("y0", &S::y0);
  return l;
}

const RecordLayout<InlineSFpcacParams>& InlineSFpcacParams::layout() {
  using P = InlineSFpcacParams;
  // With an extent of 8, x0 = 5 and y0 = 2 pass since 1 <= 2 < 5 <= 6, while x0 = 7 is refused
  // because slice x0 + 1 = 8 does not exist. Without ZAfactP the two slices are neither checked
  // nor used.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineSFpcacParams")
          .member("Param", &P::param)
          .member("SFpcac", &P::sfpcac)
          .member("NamedObject", &P::named_obj)
          .optional("xml_file", &P::xml_file)
          .readOnly()
          .finally([](P& p) {
            // The Z_A correlators read slices x0 +- 1 and y0 +- 1 along decay_dir.
            if (p.sfpcac.ZAfactP)
              checkZASlices(p.sfpcac.x0, p.sfpcac.y0,
                            ZAM::Layout::lattSize()[p.sfpcac.decay_dir]);
          });
  return l;
}

const MeasurementShape& InlineSFpcac::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineSFpcacEnv::name, "SFpcac")
                                        .ownFile()
                                        .readPrefix("InlineSFpcacParams: ");
  return s;
}

void InlineSFpcac::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();

  // Fetched before writeHead, so an unknown id ends the job with no head written.
  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << run.key() << ": Schroedinger functional calculation" << std::endl;
  run.writeHead(1);

  const GroupXML_t& fermact = params.param.fermact;
  std::istringstream is(fermact.xml);
  ZAM::XMLReader fermacttop(is);
  ZARIR::cout << "FermAct = " << fermact.id << std::endl;

  // SFpcac ends the job if this direction differs from the one the boundary condition was built
  // with.
  const SftMom phases(0, true, params.sfpcac.decay_dir);

  // Whatever fails here leaves no correlators behind: it ends the job
  // rather than letting the run report success.
  run.guarded({kMapCallWords.cast, ": caught exception with fermion action: "}, [&] {
    ZAM::StopWatch swatch;
    swatch.reset();
    ZARIR::cout << "Try the various factories" << std::endl;
    Handle<WilsonTypeFermAction> S(TheWilsonTypeFermActFactory::Instance().createObject(
        fermact.id, fermacttop, fermact.path));
    // SFpcac casts the state's boundary condition to SchrFermBC by reference; another kind throws,
    // and the guard reports it with the cast words.
    Handle<WilsonTypeFermState> state(S->createState(u));
    ZARIR::cout << "Suitable factory found: do the measurements" << std::endl;
    Handle<const SystemSolver<ZAM::LatticeFermion>> qprop(
        S->qprop(state, params.param.invParam));
    // The time covers SFpcac alone, not the making of the action, state and solver.
    swatch.start();
    SFpcac(qprop, state, phases, params.sfpcac.ZVfactP, params.sfpcac.ZAfactP, params.sfpcac.x0,
           params.sfpcac.y0, xml_out, "sfpcac");
    swatch.stop();
    ZARIR::cout << "SFpcac computed: time= " << swatch.getTimeInSeconds() << " secs"
                << std::endl;
  });
}

}  // namespace Veltra
