// The MESON_SPECTRUM measurement (see inline_mesonspec_w.h).
#include "meas/inline/hadron/inline_mesonspec_w.h"

#include <sstream>
#include <vector>

#include "core/handle.h"
#include "core/named_objmap.h"
#include "meas/hadron/hadron_sites.h"
#include "meas/hadron/spin_insertion.h"
#include "meas/hadron/spin_insertion_aggregate.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineMesonSpecEnv {
const std::string name = "MESON_SPECTRUM";
bool registerAll() {
  // The spin insertions are a prerequisite: insertion() finds them in their factory by the id
  // given in the entry.
  return registerMeasurement<InlineMesonSpec>(name, {SpinInsertionEnv::registerAll});
}
}  // namespace InlineMesonSpecEnv

typedef InlineMesonSpecParams::NamedObject_t::Correlators_t Correlators_t;
typedef Correlators_t::CorrelatorTerms_t CorrelatorTerms_t;

const RecordLayout<InlineMesonSpecParams::Param_t>& InlineMesonSpecParams::Param_t::layout() {
  using P = Param_t;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineMesonSpecParams::Param_t")
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .member("mom2_max", &P::mom2_max)
          .check(mom2MaxInsideTheZone())
          .member("avg_equiv_mom", &P::avg_equiv_mom);
  return l;
}

const RecordLayout<CorrelatorTerms_t>& CorrelatorTerms_t::layout() {
  using T = CorrelatorTerms_t;
  // The two insertion groups are kept as text together with the id found under SpinInsertionType.
  // They are not parsed further here, so a wrong parameter inside a group shows up only in
  // compute(), when insertion() builds the object.
  static const RecordLayout<T> l =
      RecordLayout<T>("CorrelatorTerms_t")
          .member("first_id", &T::first_id)
          .member("second_id", &T::second_id)
          .group("SourceSpinInsertion", &T::source_spin_insertion, "SpinInsertionType")
          .group("SinkSpinInsertion", &T::sink_spin_insertion, "SpinInsertionType")
          .member("factor", &T::factor);
  return l;
}

const RecordLayout<Correlators_t>& Correlators_t::layout() {
  using C = Correlators_t;
  static const RecordLayout<C> l = RecordLayout<C>("Correlators_t")
                                       .member("source_particle", &C::source_particle)
                                       .member("source_wavetype", &C::source_wavetype)
                                       .member("sink_particle", &C::sink_particle)
                                       .member("sink_wavetype", &C::sink_wavetype)
                                       .member("correlator_terms", &C::correlator_terms);
  return l;
}

const RecordLayout<InlineMesonSpecParams::NamedObject_t>&
InlineMesonSpecParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineMesonSpecParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("correlators", &N::correlators);
  return l;
}

const RecordLayout<InlineMesonSpecParams>& InlineMesonSpecParams::layout() {
  using P = InlineMesonSpecParams;
  static const RecordLayout<P> l =
      measurementParamsLayout<P>("InlineMesonSpecParams")
          .optional("xml_file", &P::xml_file)
          .finally([](P& p) {
            // A correlator without terms has no propagator to take its source from.
            for (int c = 0; c < p.named_obj.correlators.size(); ++c)
              if (p.named_obj.correlators[c].correlator_terms.size() == 0)
                ZAM::fatal("InlineMesonSpecParams: correlator ", c,
                           " has an empty correlator_terms");
          });
  return l;
}

const MeasurementShape& InlineMesonSpec::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineMesonSpecEnv::name, "MesonSpectrum")
                                        .ownFile()
                                        .readPrefix("InlineMesonSpecParams: ");
  return s;
}

namespace {

// Builds an insertion from its stored group. The path must be the group's own outer tag, because
// the kept text is parsed as a separate document. The lookup or the constructor may throw, so call
// this inside run.guarded, as compute() does.
Handle<SpinInsertion<ZAM::LatticePropagator>> insertion(const GroupXML_t& group,
                                                        const std::string& path) {
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  return Handle<SpinInsertion<ZAM::LatticePropagator>>(
      ThePropSpinInsertionFactory::Instance().createObject(group.id, reader, path));
}

}  // namespace

// For each correlator this reads the propagators of all terms, checks that they share one source,
// writes labels and per-term tables, sums the terms into one lattice field and projects that sum
// onto the momenta.
void InlineMesonSpec::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();

  // The returned field is not used, as no contraction here contains gauge links. The call still
  // matters: it makes a gauge_id that is not held end the job before the head is written.
  run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << " MESONSPEC: Meson spectroscopy for Wilson-like fermions" << std::endl;
  printSpectrumHead();
  run.writeHead(3);

  ZAM::push(xml, "Wilson_hadron_measurements");
  for (int c = 0; c < params.named_obj.correlators.size(); ++c) {
    const Correlators_t& corr_in = params.named_obj.correlators[c];
    const ZAM::multi1d<CorrelatorTerms_t>& terms = corr_in.correlator_terms;
    ZAM::push(xml, "elem");
    ZAM::write(xml, "source_particle", corr_in.source_particle);
    ZAM::write(xml, "source_wavetype", corr_in.source_wavetype);
    ZAM::write(xml, "sink_particle", corr_in.sink_particle);
    ZAM::write(xml, "sink_wavetype", corr_in.sink_wavetype);

    // The terms are read in full before any work, since the checks and the tables below each run
    // over the whole set. The entry all[k] belongs to terms[k] throughout. The false turns off the
    // default displacement types.
    std::vector<AllSinkProps_t> all(terms.size());
    for (int k = 0; k < terms.size(); ++k)
      readAllSinks(all[k], {terms[k].first_id, terms[k].second_id}, key, false);

    // Index 0 exists because the parameter layout refuses a correlator with an empty
    // correlator_terms.
    const SinkReference ref = referenceOf(all[0].sink_prop_1, key);
    // The terms end up in one sum with one momentum set and one t0, so a propagator from another
    // source would spoil the whole correlator. The very first propagator is compared with itself,
    // which does no harm.
    for (const AllSinkProps_t& a : all) {
      checkSameSource(ref, a.sink_prop_1);
      checkSameSource(ref, a.sink_prop_2);
    }
    // Built only after the checks, when the reference is known to hold for each term of this
    // correlator.
    const SftMom phases(params.param.mom2_max, ref.t_srce, params.param.avg_equiv_mom,
                        ref.j_decay);

    // The masses are those of the first term. The source checks do not compare masses, so for
    // terms with other quarks the headers below are the place to look.
    ZAM::write(xml, "Mass_1", all[0].sink_prop_1.Mass);
    ZAM::write(xml, "Mass_2", all[0].sink_prop_2.Mass);
    ZAM::write(xml, "t0", ref.t0);

    // Looks the propagator up by id at each use and returns a reference to the object in the map,
    // so nothing may erase it while the loop works on it.
    const auto propOf = [](const SinkPropContainer_t& s) -> const ZAM::LatticePropagator& {
      return TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(s.prop_id);
    };

    // This table and the next two hold one elem per term, in the order of correlator_terms, so a
    // reader can match them by position.
    ZAM::push(xml, "Forward_prop_headers");
    for (const AllSinkProps_t& a : all) {
      ZAM::push(xml, "elem");
      Veltra::write(xml, "First_forward_prop", a.sink_prop_1.forward_header);
      Veltra::write(xml, "Second_forward_prop", a.sink_prop_2.forward_header);
      ZAM::pop(xml);
    }
    ZAM::pop(xml);

    ZAM::push(xml, "Forward_prop_correlator");
    for (const AllSinkProps_t& a : all) {
      ZAM::push(xml, "elem");
      ZAM::write(xml, "forward_prop_corr_1", timeSliceNorms(propOf(a.sink_prop_1), phases));
      ZAM::write(xml, "forward_prop_corr_2", timeSliceNorms(propOf(a.sink_prop_2), phases));
      ZAM::pop(xml);
    }
    ZAM::pop(xml);

    ZAM::push(xml, "SourceSinkType");
    for (const AllSinkProps_t& a : all) {
      ZAM::push(xml, "elem");
      writeSourceSinkTypes(xml, a.sink_prop_1, a.sink_prop_2);
      ZAM::pop(xml);
    }
    ZAM::pop(xml);

    ZAM::push(xml, "Mesons");
    // The field must start at zero because the terms are added to it. Projection is linear, so
    // summing first gives the same result as projecting term by term but needs a single pass. With
    // factors 0.5 and -0.5 a site holds 0.5 Tr[Q2 Q1] of the first term minus 0.5 Tr[Q2 Q1] of the
    // second.
    ZAM::LatticeComplex corr = ZAM::zero;
    for (int k = 0; k < terms.size(); ++k) {
      const ZAM::LatticePropagator& q1 = propOf(all[k].sink_prop_1);
      const ZAM::LatticePropagator& q2 = propOf(all[k].sink_prop_2);
      run.guarded({kMapCallWords.cast, ": Caught Exception inserting: "}, [&] {
        const Handle<SpinInsertion<ZAM::LatticePropagator>> source =
            insertion(terms[k].source_spin_insertion, "/SourceSpinInsertion");
        // The source insertion acts on the quark propagator before the trace is taken.
        const ZAM::LatticePropagator Q1 = (*source)(q1);
        const Handle<SpinInsertion<ZAM::LatticePropagator>> sink =
            insertion(terms[k].sink_spin_insertion, "/SinkSpinInsertion");
        // Gamma(15) is gamma_5: the index is a bit mask of the four gamma matrices, and 15 = 1 + 2
        // + 4 + 8 takes them all. By gamma_5 hermiticity this turns q2 into the antiquark line
        // running back from sink to source, without another inversion. The sink insertion is
        // applied to this result; applied to q2 beforehand, it would itself be conjugated.
        const ZAM::LatticePropagator anti = ZAM::Gamma(15) * ZAM::adj(q2) * ZAM::Gamma(15);
        const ZAM::LatticePropagator Q2 = (*sink)(anti);
        // traceMultiply yields the trace of the product at each site without keeping the full
        // product. The factor is read as a double and converted to the lattice precision here.
        corr += ZAM::Real(terms[k].factor) * ZAM::traceMultiply(Q2, Q1);
      });
    }

    // The 1 is the number of quantities summed side by side and must match the length of value and
    // the index 0 passed to fromSource.
    hadron_detail::SliceMomentumSums sums(phases, 1);
    hadron_detail::Cplx value[1];
    // Each node adds its own sites only. The two elem() calls after elem(i) step through the spin
    // and colour levels, both scalar for a LatticeComplex, to reach the complex number.
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const auto& z = corr.elem(i).elem().elem();
      value[0] = hadron_detail::Cplx(z.real(), z.imag());
      sums.add(i, value);
    }
    // This has to follow the last add() and precede table().
    sums.finish();
    const ZAM::multi3d<ZAM::Complex> table = sums.table();
    // One entry is written per momentum p. The t0 passed on is the source time that the checks
    // above established for all terms.
    hadron_detail::writeMomenta(xml, phases, "mesprop", [&](int p) {
      return hadron_detail::fromSource(table, 0, p, ref.t0);
    });
    // The first pop closes Mesons, the second the correlator's elem; Wilson_hadron_measurements
    // stays open until the loop ends.
    ZAM::pop(xml);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

}  // namespace Veltra
