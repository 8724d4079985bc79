// The parameters of the SPECTRUM_S measurement (see
// inline_spectrum_params_s.h).
#include "meas/inline/hadron_s/inline_spectrum_params_s.h"

#include "actions/ferm/fermacts/asqtad_fermact_s.h"

namespace Veltra {

namespace {

// Declares how the entry of the spectrum measurement is read, checked and written back. The top
// layout joins the groups Param, Inversion and NamedObject, each with a layout of its own, plus
// the optional xml_file. Checks on one value sit beside its member, while rules that span several
// values run in a finally step. Each layout is a function-local static, built at the first call
// and shared by later ones. The name held here serves both the Param layout and the loop messages,
// so they agree.
const char* const kParamRecord = "InlineStaggeredSpectrumParams::Param_t";

// The source slice t_srce[3] must lie on the lattice.
checks::Check<ZAM::multi1d<int>> sourceSliceInside() {
  // t[3] needs four entries, which the checks::size(Nd) declared ahead of this check on t_srce
  // demands.
  return [](const std::string& record, const std::string& tag, const ZAM::multi1d<int>& t) {
    // Read when the check runs, not when the static layout is built, so the bound follows the
    // lattice in force. An extent of 64 admits slices 0 to 63.
    const int L3 = ZAM::Layout::lattSize()[3];
    return checks::inRange(0, L3 - 1)(record, tag + "[3]", t[3]);
  };
}

// What the loop drivers need of a run that computes disconnected loops.
void requireLoopParams(const InlineStaggeredSpectrumParams::Param_t& p) {
  // Both flags must be true; one alone is refused as well.
  if (!(p.gauge_invar_oper && p.sym_shift_oper))
    ZAM::fatal(kParamRecord, ": the disconnected loops need gauge_invar_oper and sym_shift_oper ",
               "true (their shifts are symmetric and gauge covariant only)");
  const VolSrc k = p.volume_src;
  // These three source kinds are the ones for which the separation is required to be positive.
  const bool mod = k == VOL_SRC_MOD_T_DILUTE_GAUSS || k == VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS ||
                   k == VOL_SRC_C_MOD_T_DILUTE_GAUSS;
  // The member's default of 0 fails here, so a MOD kind needs a real value in the input. The other
  // kinds accept any separation.
  if (mod && p.src_seperation < 1)
    ZAM::fatal(kParamRecord, ": the disconnected loops need src_seperation at least 1 for ",
               "the source kind of volume_src, not ", p.src_seperation);
}

}  // namespace

const RecordLayout<InlineStaggeredSpectrumParams::Param_t>&
InlineStaggeredSpectrumParams::Param_t::layout() {
  using P = Param_t;
  // The gauge-fixing values are read only for a run without gauge shifts.
  const auto withoutGaugeShifts = [](const P& p) { return !p.gauge_invar_oper; };
  // A readIf condition looks at members of the same record, so gauge_invar_oper,
  // disconnected_local and Baryon_vary are declared ahead of the values that depend on them; keep
  // that order. When the condition is false the member keeps its default from the struct, for
  // example 10 for Number_sample. readOnly members are read but left out of the written Input, so
  // adding or removing that mark changes the output.
  static const RecordLayout<P> l =
      RecordLayout<P>(kParamRecord)
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .member("Meson_local", &P::Meson_local)
          .member("Baryon_local", &P::Baryon_local)
          .member("Baryon_vary", &P::Baryon_vary)
          .member("LocalPion_vary", &P::LocalPion_vary)
          .readOnly()
          .member("disconnected_local", &P::disconnected_local)
          .member("disconnected_fuzz", &P::disconnected_fuzz)
          .member("singletPs_Conn_local", &P::singletPs_Conn_local)
          .readOnly()
          .member("eight_pions", &P::eight_pions)
          .readOnly()
          .member("eight_scalars", &P::eight_scalars)
          .readOnly()
          .member("eight_rhos", &P::eight_rhos)
          .readOnly()
          .member("boundary", &P::boundary)
          .check(checks::size(ZAM::Nd))
          // The time extent sizes the correlators that the steps fill with
          // one entry per slice of the lattice.
          .member("nrow", &P::nrow)
          .check(checks::lattice())
          .member("t_srce", &P::t_srce)
          .check(checks::size(ZAM::Nd))
          .check(sourceSliceInside())
          .member("sym_shift_oper", &P::sym_shift_oper)
          .readOnly()
          .member("gauge_invar_oper", &P::gauge_invar_oper)
          .readOnly()
          .member("loop_checkpoint", &P::loop_checkpoint)
          .readOnly()
          .member("src_seperation", &P::src_seperation)
          .readOnly()
          .member("GFAccu", &P::GFAccu)
          .readIf(withoutGaugeShifts)
          .readOnly()
          .member("OrPara", &P::OrPara)
          .readIf(withoutGaugeShifts)
          .readOnly()
          .member("GFMax", &P::GFMax)
          .readIf(withoutGaugeShifts)
          .readOnly()
          .member("Number_sample", &P::Number_sample)
          .readIf([](const P& p) { return p.disconnected_local; })
          .check(checks::atLeast(2))
          .readOnly()
          .member("CFGNO", &P::CFGNO)
          .readIf([](const P& p) { return p.disconnected_local; })
          .readOnly()
          .member("volume_src", &P::volume_src)
          .readIf([](const P& p) { return p.disconnected_local; })
          .readOnly()
          .member("fuzz_width", &P::fuzz_width)
          .readIf([](const P& p) { return p.Baryon_vary; })
          .check(checks::atLeast(0))
          .readOnly()
          .finally([](P& p) {
            // Waits for the whole record, since it combines flags from different places.
            // disconnected_fuzz counts only together with Baryon_vary or LocalPion_vary: set
            // alone, it does not bring in the loop rules. disconnected_local brings them in by
            // itself.
            if (p.disconnected_local ||
                (p.disconnected_fuzz && (p.Baryon_vary || p.LocalPion_vary)))
              requireLoopParams(p);
          });
  return l;
}

const RecordLayout<InlineStaggeredSpectrumParams::Quark_Prop_t>&
InlineStaggeredSpectrumParams::Quark_Prop_t::layout() {
  using Q = Quark_Prop_t;
  // numRestarts is not declared here, so reading leaves it at the struct's default of 1. u0 is
  // read but not written back.
  static const RecordLayout<Q> l = RecordLayout<Q>("InlineStaggeredSpectrumParams::Quark_Prop_t")
                                       .member("Mass", &Q::Mass)
                                       .member("u0", &Q::u0)
                                       .readOnly()
                                       .member("RsdCG", &Q::RsdCG)
                                       .member("MaxCG", &Q::MaxCG)
                                       .finally([](Q& q) {
                                         // Borrows the action's own validity test by filling just
                                         // the mass and u0 of its parameters, so a bad value is
                                         // refused at reading time, before any inversion. RsdCG
                                         // and MaxCG are not part of this test.
                                         AsqtadFermActParams a;
                                         a.Mass = q.Mass;
                                         a.u0 = q.u0;
                                         requireValidAsqtadParams(a);
                                       });
  return l;
}

const RecordLayout<InlineStaggeredSpectrumParams::NamedObject_t>&
InlineStaggeredSpectrumParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // The gauge field is the one named object the entry has to supply.
  static const RecordLayout<N> l =
      RecordLayout<N>("InlineStaggeredSpectrumParams::NamedObject_t")
          .member("gauge_id", &N::gauge_id);
  return l;
}

const RecordLayout<InlineStaggeredSpectrumParams>& InlineStaggeredSpectrumParams::layout() {
  using P = InlineStaggeredSpectrumParams;
  // The tags differ from the field names: Inversion fills prop_param and NamedObject fills
  // named_obj. An entry without xml_file is accepted and leaves the string empty.
  static const RecordLayout<P> l = RecordLayout<P>("InlineStaggeredSpectrumParams")
                                       .member("Param", &P::param)
                                       .member("Inversion", &P::prop_param)
                                       .member("NamedObject", &P::named_obj)
                                       .optional("xml_file", &P::xml_file);
  return l;
}

}  // namespace Veltra
