// The parameters of the SPECTRUM_S measurement (inline_spectrum_s.h), a
// declared record read from the measurement's entry.
//
// InlineStaggeredSpectrumParams  the declared record of the entry. Read
//     checks, each ending the job (code 1) with the record's message:
//     version 1 ("Input parameter version N unsupported." for another);
//     boundary, t_srce and nrow of 4 entries; nrow equal to the lattice
//     extents (the time extent sizes every correlator); 0 <= t_srce[3] <
//     L3 (the source slice); fuzz_width at least 0; Mass and u0 positive
//     (the action's refusal, asqtad_fermact_s.h). Number_sample, CFGNO and
//     volume_src are read only with disconnected_local (else 10, 10,
//     GAUSSIAN); Number_sample at least 2 (an error needs two samples).
//     A run that computes disconnected loops (disconnected_local, or
//     disconnected_fuzz with Baryon_vary or LocalPion_vary) needs both
//     gauge_invar_oper and sym_shift_oper (the loops' shifts are defined
//     symmetric and gauge covariant only), and src_seperation at least 1
//     for the MOD source kinds; else "InlineStaggeredSpectrumParams::
//     Param_t: the disconnected loops need ...".
//     Other text errors: "Caught Exception reading XML: " and the text.
// Written under Input: Param (version 1, Meson_local, Baryon_local,
//     Baryon_vary, disconnected_local, disconnected_fuzz, boundary, nrow,
//     t_srce), Inversion (Mass, RsdCG, MaxCG) and NamedObject (gauge_id),
//     then xml_file (also when empty).
#ifndef VELTRA_INLINE_SPECTRUM_PARAMS_S_H
#define VELTRA_INLINE_SPECTRUM_PARAMS_S_H

#include <string>

#include "core/enum_io/enum_stochsrc_io.h"
#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

struct InlineStaggeredSpectrumParams {
  struct Param_t {
    bool Meson_local = false;
    bool Baryon_local = false;
    bool Baryon_vary = false;
    bool LocalPion_vary = false;
    bool disconnected_local = false;
    bool disconnected_fuzz = false;
    bool singletPs_Conn_local = false;
    bool eight_pions = false;
    bool eight_scalars = false;
    bool eight_rhos = false;
    ZAM::multi1d<int> boundary;
    ZAM::multi1d<int> nrow;
    ZAM::multi1d<int> t_srce;
    bool sym_shift_oper = false;
    bool gauge_invar_oper = false;
    bool loop_checkpoint = false;
    int src_seperation = 0;
    int Number_sample = 10;
    int CFGNO = 10;
    VolSrc volume_src = VOL_SRC_GAUSSIAN;
    ZAM::Real GFAccu = ZAM::Real(0.0);
    ZAM::Real OrPara = ZAM::Real(0.0);
    int GFMax = 0;
    int fuzz_width = 0;
    static const RecordLayout<Param_t>& layout();
  } param;
  struct Quark_Prop_t {
    double Mass = 0;
    double u0 = 1;
    double RsdCG = 0;
    int MaxCG = 0;
    int numRestarts = 1;
    static const RecordLayout<Quark_Prop_t>& layout();
  } prop_param;
  struct NamedObject_t {
    std::string gauge_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;
  std::string xml_file;

  static const RecordLayout<InlineStaggeredSpectrumParams>& layout();
};
VELTRA_RECORD_IO(InlineStaggeredSpectrumParams)

}  // namespace Veltra

#endif
