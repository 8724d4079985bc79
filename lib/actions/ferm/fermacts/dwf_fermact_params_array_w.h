// The parameter records of the Shamir domain-wall actions "DWF" and
// "UNPRECONDITIONED_DWF", declared records (core/param_record.h).
//
// DWFermActArrayParams  OverMass (the domain-wall height), Mass (the quark
//   mass m_q), a5 (1.0; kept, the operators use 1), N5 (the number of
//   fifth-dimension slices) and anisoParam (the isotropic default), read
//   from the action group: OverMass, Mass and N5 required, a5 and
//   AnisoParam when present. Written as the group OverMass, Mass, a5, N5 and
//   AnisoParam (only when anisotropic).
//   Refused where read, each ending the job (code 1) with the record's
//   "RECORD: Invalid value for TAG. Should be ...  but is V" line: an
//   OverMass or Mass outside the magnitude rule (domainWallMass), an a5
//   that is not finite; an N5 below 2 (the boundary slices of the
//   operators name slices 1 and N5-2) or beyond what memory holds
//   (fifthDimensionFits); a Mass of exactly 1 (the four-dimensional
//   propagator is scaled by 1/(1 - m_q)). Reader failures (a missing
//   element, text that is no number) pass to the caller as the reader's
//   text.
// UnprecDWFermActArrayParams  these members and this form, under its own
//   name.
// EvenOddPrecDWFermActArrayParams  these members; besides this form it
//   reads the legacy one: a group holding a ChiralParam element takes
//   OverMass, N5 and a5 from it (ChiralParam_t) instead of the top level,
//   whose OverMass, N5 and a5 are then not read, and still takes the quark
//   mass from the top-level Mass, which is required in both forms (the
//   same checks apply).
// ChiralParam_t  OverMass and N5 (required; N5 at least 2 and fitting in
//   memory, OverMass of the magnitude rule), a5 (1.0) and NWilsVec (0,
//   read and not used).
// Each params record has (xml, path) construction and the free read and
// write of VELTRA_RECORD_IO; reading is collective.
// domainWallMass()  the magnitude rule of the masses of every
//   five-dimensional action, checked where they are read (OverMass, the
//   height of the wall or the Wilson mass of the kernel, and through
//   domainWallQuarkMass the quark mass): a finite number of magnitude at most
//   kLargestDomainWallMass, 1e6, else "RECORD: Invalid value for TAG. Should
//   be a finite number of magnitude at most 1000000  but is V". The masses
//   in use are of order 1; far beyond them the solution, scaled by 1/(1 -
//   m_q)^2, is lost to rounding (the domain-wall solve leaves nothing
//   better than a zero solution from about 1e10 on), and a NaN or infinite
//   mass makes every field it touches not a number.
// domainWallQuarkMass()  the check of the quark mass that every
//   five-dimensional action makes where it reads Mass: the magnitude rule
//   above, and not 1 ("Should be a finite number other than 1").
// fifthDimensionFits(slicesOf)  the check of the size of the fifth
//   dimension that every five-dimensional action makes where it reads it
//   (N5, or RatPolyDeg with slicesOf = contFracN5 giving its N5), before
//   any coefficient is computed: one fermion field of N5 slices on this
//   node's sub-lattice must fit in the memory available, the test
//   Layout::create makes of the gauge field (ZAM::Layout::memoryShortfall,
//   MemAvailable). Otherwise "RECORD: Invalid value for TAG. Should be
//   small enough that one fermion field of its N5 = N slices fits in
//   memory (B bytes a slice, T bytes a node, more than the A bytes of
//   memory available, K node(s) short)  but is V". Collective: every node
//   checks the same value (the reading of a record is collective).
#ifndef VELTRA_DWF_FERMACT_PARAMS_ARRAY_W_H
#define VELTRA_DWF_FERMACT_PARAMS_ARRAY_W_H

#include <string>

#include "core/param_record.h"
#include "io/aniso_io.h"
#include "zam.h"

namespace Veltra {

constexpr double kLargestDomainWallMass = 1e6;
checks::Check<ZAM::Real> domainWallMass();
checks::Check<ZAM::Real> domainWallQuarkMass();
checks::Check<int> fifthDimensionFits(int (*slicesOf)(int) = nullptr);

struct ChiralParam_t {
  ZAM::Real OverMass = ZAM::Real(0.0);
  int N5 = 0;
  ZAM::Real a5 = ZAM::Real(1.0);
  int NWilsVec = 0;
  static const RecordLayout<ChiralParam_t>& layout();
};
VELTRA_RECORD_IO(ChiralParam_t)

struct DWFermActArrayParams {
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real a5 = ZAM::Real(1.0);
  int N5 = 0;
  AnisoParam_t anisoParam;
};

struct UnprecDWFermActArrayParams : DWFermActArrayParams {
  UnprecDWFermActArrayParams() {}
  UnprecDWFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<UnprecDWFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(UnprecDWFermActArrayParams)

struct EvenOddPrecDWFermActArrayParams : DWFermActArrayParams {
  EvenOddPrecDWFermActArrayParams() {}
  EvenOddPrecDWFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecDWFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecDWFermActArrayParams)

}  // namespace Veltra

#endif
