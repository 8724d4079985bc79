// The states through which the gauge measurements see or remake their
// field: a GaugeState group names, in its child Name, the kind of state (a
// key of the gauge-state factory, gauge_createstate_aggregate.h) that turns
// the stored links into the links measured; the two link-state
// measurements (APPLY_GAUGE_STATE, APPLY_FERM_STATE) store such links as a
// new gauge field.
//
//  applyGaugeState(group, u, links)  collective: parses the group's text,
//      makes the creator of its key from the gauge-state factory with
//      (reader, group path), applies it to u and sets `links` to the state's
//      links. An unregistered key takes the factory's path: the list of the
//      registered keys on ZARIR::cerr and the std::string "Factory error:
//      unknown identifier: id = KEY\n"; the group's own read failures pass
//      through too.
//
//  gaugeStateParamLayout<P>(record, version, between)  the layout of the
//      Param group of a measurement that sees its field through a gauge
//      state (PLAQUETTE, POLYAKOV_LOOP, WILSLP; P has a GroupXML_t cgs):
//      the integer version, which must be `version` (otherwise record, ": ",
//      the number and " unsupported.", code 1), the entries `between`
//      declares, then the optional GaugeState group (read with readXMLGroup
//      under the key Name; the periodic state,
//      CreateGaugeStateEnv::nullXMLGroup, without it), written back as
//      stored.
//
//  gaugeStateLinks(run, gauge_id, group, guard)  collective: the links of
//      the field stored under gauge_id seen through the state `group`. The
//      field comes from run.gaugeField(gauge_id, guard); making and applying
//      the state is guarded by the same words, or not at all when the guard
//      passes failures through.
//
//  computeLinkState(run, ids, apply)  collective: the computation of the
//      link-state measurements: Input, Output_version 1; fetches
//      ids.gauge_id (the skeleton's map-call guard: "KEY: map call failed: "
//      and the text, another kind "KEY: caught dynamic cast error", code 1)
//      and writes its record XML (Config_info) and plaquettes (Observables);
//      apply(u, links) makes the state's links, under the same guard; writes
//      their plaquettes (Link_observables) and stores them under
//      ids.output_id (storeGaugeField) with the input's record XML. An
//      output_id already stored passes to the caller. The field under
//      gauge_id is not changed.
#ifndef VELTRA_GLUE_GAUGE_STATE_H
#define VELTRA_GLUE_GAUGE_STATE_H

#include <functional>
#include <string>

#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void applyGaugeState(const GroupXML_t& group, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::multi1d<ZAM::LatticeColorMatrix>& links);

template <class P>
RecordLayout<P> gaugeStateParamLayout(
    const std::string& record, int version,
    const std::function<void(RecordLayout<P>&)>& between = nullptr) {
  RecordLayout<P> l(record);
  l.version(Versions{{version}, version}.refusal(record + ": "));
  if (between) between(l);
  l.optionalGroup("GaugeState", &P::cgs, "Name", CreateGaugeStateEnv::nullXMLGroup);
  return l;
}

ZAM::multi1d<ZAM::LatticeColorMatrix> gaugeStateLinks(MeasurementRun& run,
                                                      const std::string& gauge_id,
                                                      const GroupXML_t& group,
                                                      const MeasurementRun::Guard& guard);

void computeLinkState(
    MeasurementRun& run, const GaugeOutputObject_t& ids,
    const std::function<void(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                             ZAM::multi1d<ZAM::LatticeColorMatrix>& links)>& apply);

}  // namespace Veltra

#endif
