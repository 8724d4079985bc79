// The LINK_SMEAR measurement (see inline_link_smear.h).
#include "meas/inline/smear/inline_link_smear.h"

#include <ostream>
#include <sstream>

#include "core/handle.h"
#include "meas/inline/io/named_gauge_field.h"
#include "meas/smear/link_smearing.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/reunit.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineLinkSmearEnv {
// Smears a copy of a stored gauge field with a smearing chosen by key and stores the result under
// a second id, writing the plaquettes of both fields. The input is held by const reference and
// stays unchanged. The order matters: the lookup comes before any output, and the unitarity check
// before the store.
const std::string name = "LINK_SMEAR";
bool registerAll() { return registerMeasurement<InlineLinkSmear>(name); }
}  // namespace InlineLinkSmearEnv

namespace {
// The words of the guarded smearing.
const GuardWords kSmearingWords = {": caught dynamic cast error",
                                   ": error creating link smearing: "};
}  // namespace

const RecordLayout<InlineLinkSmearParams::NamedObject_t>&
InlineLinkSmearParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineLinkSmearParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("linksmear_id", &N::linksmear_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineLinkSmearParams>& InlineLinkSmearParams::layout() {
  using P = InlineLinkSmearParams;
  // The group keeps the whole Param element as text and the LinkSmearingType value as its id;
  // compute passes the id to the factory and parses the text again.
  static const RecordLayout<P> l = RecordLayout<P>("InlineLinkSmearParams")
                                       .group("Param", &P::param, "LinkSmearingType")
                                       .member("NamedObject", &P::named_obj);
  return l;
}

const MeasurementShape& InlineLinkSmear::shape() {
  // Opening is put off until the first write, so a failed lookup of gauge_id leaves no empty
  // linksmear block.
  static const MeasurementShape s =
      MeasurementShape::of(InlineLinkSmearEnv::name, "linksmear").openAtFirstWrite();
  return s;
}

void InlineLinkSmear::compute(MeasurementRun& run) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

  // Map failures are not caught here: the main program reports them, and
  // the block is not yet open.
  const GaugeField& u =
      run.gaugeField(params.named_obj.gauge_id, MeasurementRun::Guard::passThrough());
  run.writeInput();
  run.writeConfigInfo();
  run.writeOutputVersion(1);
  run.writeObservables();

  // The smearing works in place, so it is given its own copy; smearing u itself would alter the
  // field that other measurements read under gauge_id.
  GaugeField u_smr(u);
  run.guarded(kSmearingWords, [&] {
    std::istringstream is(params.param.xml);
    ZAM::XMLReader smeartop(is);
    ZARIR::cout << "Link smearing type = " << params.param.id << std::endl;
    // The path is /Param because the stored text has the Param element as its root, not the entry
    // around it.
    Handle<LinkSmearing> smearing(
        TheLinkSmearingFactory::Instance().createObject(params.param.id, smeartop, "/Param"));
    (*smearing)(u_smr);
  });

  // Checked before the store, so that a field that has drifted from unitarity is not passed on
  // under linksmear_id.
  unitarityCheck(u_smr);
  MesPlq(run.xml(), "Link_observables", u_smr);

  // A linksmear_id already stored is not caught either.
  storeGaugeField(params.named_obj.linksmear_id, u_smr, run.gaugeXML());
}

}  // namespace Veltra
