// The record steps of the ApproximationType group that the actions built on
// a rational approximation of the sign function share (Zolotarev NEF, the
// continued-fraction and HT actions): a record P with members
// approximation_type (CoeffType), ApproxMin and ApproxMax (Real).
//
// approximationEntry<P>()  reads the type when exactly one ApproximationType
//   element stands there (otherwise TANH_UNSCALED); with ZOLOTAREV it reads
//   ApproxMin and ApproxMax (both required), with any other type both are
//   0. Writes ApproximationType, and ApproxMin, ApproxMax only with
//   ZOLOTAREV.
// approximationChecks<P>(record)  the check run once the record is read:
//   refuses every type but ZOLOTAREV and TANH_UNSCALED ("Invalid value for
//   ApproximationType. Should be ZOLOTAREV or TANH_UNSCALED ..."): the
//   coefficients exist for those two only; with ZOLOTAREV refuses an
//   ApproxMin not above 0 or an ApproxMax not above it (the approximation is
//   made on [ApproxMin/ApproxMax, 1]).
#ifndef VELTRA_SIGN_APPROX_RECORD_H
#define VELTRA_SIGN_APPROX_RECORD_H

#include <functional>
#include <string>

#include "core/enum_io/enum_coeffs_io.h"
#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

template <class P>
RecordStep<P> approximationEntry() {
  return {[](ZAM::XMLReader& xml, P& p, int) {
            if (xml.count("ApproximationType") != 1) {
              p.approximation_type = COEFF_TYPE_TANH_UNSCALED;
              p.ApproxMin = p.ApproxMax = ZAM::Real(0.0);
              return;
            }
            read(xml, "ApproximationType", p.approximation_type);
            if (p.approximation_type == COEFF_TYPE_ZOLOTAREV) {
              ZAM::read(xml, "ApproxMin", p.ApproxMin);
              ZAM::read(xml, "ApproxMax", p.ApproxMax);
            } else {
              p.ApproxMax = ZAM::Real(0.0);
              p.ApproxMin = p.ApproxMax;
            }
          },
          [](ZAM::XMLWriter& xml, const P& p) {
            write(xml, "ApproximationType", p.approximation_type);
            if (p.approximation_type != COEFF_TYPE_ZOLOTAREV) return;
            ZAM::write(xml, "ApproxMin", p.ApproxMin);
            ZAM::write(xml, "ApproxMax", p.ApproxMax);
          }};
}

template <class P>
std::function<void(P&)> approximationChecks(const std::string& record) {
  return [record](P& p) {
    if (p.approximation_type != COEFF_TYPE_ZOLOTAREV &&
        p.approximation_type != COEFF_TYPE_TANH_UNSCALED)
      checks::enforce(record_detail::invalid(record, "value for ApproximationType",
                                             "ZOLOTAREV or TANH_UNSCALED",
                                             EnumMapOf<CoeffType>::Instance()
                                                 .lookUpString(p.approximation_type)
                                                 .value_or("?")));
    if (p.approximation_type != COEFF_TYPE_ZOLOTAREV) return;
    const double lo = record_detail::asDouble(p.ApproxMin);
    const double hi = record_detail::asDouble(p.ApproxMax);
    if (!(lo > 0 && lo < hi && hi - hi == 0))
      checks::enforce(record_detail::invalid(
          record, "value for ApproxMin",
          ZAM::fatal_detail::text("above 0 and below ApproxMax ", hi), lo));
  };
}

}  // namespace Veltra

#endif
