// The nucleon steps of the staggered spectrum (see baryon_steps_s.h).
#include "meas/inline/hadron_s/baryon_steps_s.h"

#include "meas/hadron/baryon_s.h"
#include "zam_xmlio.h"

namespace Veltra {

// Contracts staggered propagators into nucleon correlators and writes each as one XML element.
// compute_vary_baryon_s describes the local and fuzzed bases, then passes a table of propagator
// triples one by one to ks_compute_baryon. That method builds the source position as zero in all
// directions except j_decay, which gets t_source: with j_decay 3 and t_source 5 it is (0, 0, 0,
// 5). A j_decay outside 0 to Nd - 1 leaves the position at the origin.
void ks_compute_baryon(const std::string& name, const ZAM::LatticeStaggeredPropagator& quark1,
                       const ZAM::LatticeStaggeredPropagator& quark2,
                       const ZAM::LatticeStaggeredPropagator& quark3, ZAM::XMLWriter& xml,
                       int j_decay, int t_source) {
  ZAM::multi1d<int> t_srce(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) t_srce[mu] = 0;
  if (j_decay >= 0 && j_decay < ZAM::Nd) t_srce[j_decay] = t_source;
  ZAM::multi1d<ZAM::Complex> barprop;
  const int periodic = 0;
  baryon_s(quark1, quark2, quark3, barprop, t_srce, j_decay, periodic);
  ZAM::write(xml, name, barprop);
}

void write_smearing_info(const std::string& tag, stag_src_enum kind, ZAM::XMLWriter& xml,
                         int fuzz_width) {
  ZAM::push(xml, "smearing_basis");
  ZAM::write(xml, "element_tag", tag);
  const std::string type = stagSourceName(kind);
  // An empty name marks a kind that stagSourceName does not know; the element is then left out,
  // not written empty.
  if (!type.empty()) ZAM::write(xml, "source_type", type);
  // The width has a meaning for the fuzzed kind alone, so callers may pass it for every kind, as
  // the "L" basis does.
  if (kind == FUZZED_SRC) ZAM::write(xml, "fuzzed_width", fuzz_width);
  ZAM::pop(xml);
}

void compute_vary_baryon_s(ZAM::XMLWriter& xml, int t_source, int fuzz_width, int j_decay,
                           const ZAM::LatticeStaggeredPropagator& LL,
                           const ZAM::LatticeStaggeredPropagator& FL,
                           const ZAM::LatticeStaggeredPropagator& LF,
                           const ZAM::LatticeStaggeredPropagator& FF) {
  ZAM::push(xml, "baryon_correlators");
  ZAM::write(xml, "source_time", t_source);
  ZAM::push(xml, "smearing_info");
  write_smearing_info("L", LOCAL_SRC, xml, fuzz_width);
  write_smearing_info("F", FUZZED_SRC, xml, fuzz_width);
  ZAM::pop(xml);

  // Holds pointers to the caller's propagators, so building the table copies no lattice field.
  struct Nucleon {
    const char* name;
    const ZAM::LatticeStaggeredPropagator *q1, *q2, *q3;
  };
  // Names give the source first, the propagator variables the sink first. srcLLL_sinkFLL has one
  // quark with fuzzed sink and local source, hence FL, LL, LL; srcFLL_sinkLLL is the reverse,
  // hence LF, LL, LL. A swap here would still run but put a correlator under the wrong name.
  const Nucleon nucleons[] = {
      {"srcLLL_sinkLLL_nucleon", &LL, &LL, &LL}, {"srcLLL_sinkFLL_nucleon", &FL, &LL, &LL},
      {"srcFLL_sinkLLL_nucleon", &LF, &LL, &LL}, {"srcFLL_sinkFLL_nucleon", &FF, &LL, &LL},
      {"srcLLL_sinkFFL_nucleon", &FL, &FL, &LL}, {"srcFFL_sinkLLL_nucleon", &LF, &LF, &LL},
      {"srcFFL_sinkFFL_nucleon", &FF, &FF, &LL}, {"srcLLL_sinkFFF_nucleon", &FL, &FL, &FL},
      {"srcFFF_sinkLLL_nucleon", &LF, &LF, &LF}, {"srcFFF_sinkFFF_nucleon", &FF, &FF, &FF},
  };
  // The elements appear in the output in table order.
  for (const Nucleon& n : nucleons) ks_compute_baryon(n.name, *n.q1, *n.q2, *n.q3, xml, j_decay, t_source);
  ZAM::pop(xml);
}

}  // namespace Veltra
