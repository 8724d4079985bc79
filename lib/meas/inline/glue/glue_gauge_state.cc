// Gauge states of the gauge measurements (see glue_gauge_state.h).
#include "meas/inline/glue/glue_gauge_state.h"

#include <sstream>

#include "core/handle.h"
#include "meas/inline/io/named_gauge_field.h"
#include "util/gauge/mesplq.h"
#include "zam_xml_reader.h"

namespace Veltra {

// Turns stored links into the links of a gauge state. applyGaugeState does the conversion from an
// XML group, and gaugeStateLinks puts a field lookup and an optional guard around it.
// computeLinkState instead takes the conversion as a callback, and writes the plaquettes before
// and after it and stores the result.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

void applyGaugeState(const GroupXML_t& group, const GaugeField& u, GaugeField& links) {
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  const Handle<CreateGaugeStateLinks> creator(
      TheCreateGaugeStateFactory::Instance().createObject(group.id, reader, group.path));
  const Handle<GaugeState<LinkFields, LinkFields>> state((*creator)(u));
  // Assigned to the caller's field because the handle that holds the state is local to this
  // function.
  links = state->getLinks();
}

GaugeField gaugeStateLinks(MeasurementRun& run, const std::string& gauge_id,
                           const GroupXML_t& group, const MeasurementRun::Guard& guard) {
  const GaugeField& u = run.gaugeField(gauge_id, guard);
  GaugeField links;
  const auto apply = [&] { applyGaugeState(group, u, links); };
  if (guard.guards())
    run.guarded(guard.wordsUsed(), apply);
  else
    apply();
  return links;
}

void computeLinkState(MeasurementRun& run, const GaugeOutputObject_t& ids,
                      const std::function<void(const GaugeField& u, GaugeField& links)>& apply) {
  // Written before the lookup, so the block already shows the input when fetching the field fails.
  run.writeInput();
  run.writeOutputVersion(1);
  const GaugeField& u = run.gaugeField(ids.gauge_id);
  run.writeConfigInfo();
  run.writeObservables();

  GaugeField links;
  // The guard covers the conversion alone; the store below stays outside it.
  run.guarded(kMapCallWords, [&] { apply(u, links); });
  MesPlq(run.xml(), "Link_observables", links);

  // An output_id already stored is not caught: the main program reports it.
  storeGaugeField(ids.output_id, links, run.gaugeXML());
}

}  // namespace Veltra
