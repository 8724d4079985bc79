// The Zolotarev NEF actions (see zolo_nef_fermacts_array_w.h).
#include "actions/ferm/fermacts/zolo_nef_fermacts_array_w.h"

#include "actions/ferm/fermacts/zolotarev.h"

namespace Veltra {

namespace {

// Unwraps the four nested levels of a ZAM::Real to reach the built-in number.
double asDouble(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

// The weights of an approximation record of degree N5, scaled.
ZoloNEFWeights weightsOf(zolotarev_data* rdata, int N5, double epsilon, double scale) {
  // A null record means zolotarev refused its arguments (N5 below 1, or epsilon not strictly
  // between 0 and 1, NaN included) or ran out of memory.
  if (rdata == nullptr)
    ZAM::fatal("Initing Zolo NEF Linop: no approximation of degree ", N5, " on [", epsilon,
               ", 1]");
  if (rdata->degree != N5) {
    zolotarev_free(rdata);
    ZAM::fatal("Error:rdata->n != N5");
  }
  ZoloNEFWeights w;
  w.epsilon = epsilon;
  w.scale = scale;
  w.gamma.resize(N5);
  // The points lie in [epsilon, 1], so the factor moves them to the range of the record: ApproxMin
  // 0.5 and ApproxMax 2 give epsilon 0.25 and gammas within [0.5, 2].
  for (int s = 0; s < N5; ++s) w.gamma[s] = ZAM::Real(rdata->exact_points[s] * scale);
  w.maxerr = rdata->max_error;
  // This function owns rdata, and may release it only now that the points and max_error are
  // copied.
  zolotarev_free(rdata);
  return w;
}

}  // namespace

ZoloNEFWeights zoloNEFWeights(const ZoloNEFFermActArrayParams& p) {
  const int N5 = p.N5;
  switch (p.approximation_type) {
    case COEFF_TYPE_ZOLOTAREV: {
      const double epsilon = asDouble(p.ApproxMin) / asDouble(p.ApproxMax);
      ZARIR::cout << "Initing Linop with Zolotarev Coefficients: epsilon = " << epsilon
                  << std::endl;
      // The cast can round a ratio just below 1 up to 1, which zolotarev refuses; w.epsilon keeps
      // the unrounded ratio.
      return weightsOf(zolotarev(static_cast<float>(epsilon), N5, 0), N5, epsilon,
                       asDouble(p.ApproxMax));
    }
    case COEFF_TYPE_TANH_UNSCALED: {
      // The tanh form R(x) = tanh(N5 artanh x) has every weight 1; the
      // record holds epsilon = ApproxMin = 0 for it, where the largest
      // error is that at x = 0, where R vanishes.
      ZARIR::cout << "Initing Linop with Higham Rep tanh Coefficients" << std::endl;
      ZoloNEFWeights w;
      w.epsilon = asDouble(p.ApproxMin);
      w.gamma.resize(N5);
      // Assigning one number fills every slice, so the resize has to come first. ApproxMax plays
      // no part here and scale stays 1.
      w.gamma = ZAM::Real(1.0);
      w.maxerr = 1;
      return w;
    }
    default:
      ZAM::fatal("Unknown coefficient type: ", int(p.approximation_type));
  }
}

void zoloNEFCoeffs(const ZoloNEFFermActArrayParams& p, bool unprec, ZAM::multi1d<ZAM::Real>& b5,
                   ZAM::multi1d<ZAM::Real>& c5) {
  const int N5 = p.N5;
  b5.resize(N5);
  c5.resize(N5);
  const ZoloNEFWeights w = zoloNEFWeights(p);
  ZARIR::cout << "Initing Zolo NEF Linop: N5=" << N5 << " b5+c5=" << p.b5 + p.c5
              << " b5-c5=" << p.b5 - p.c5 << " epsilon=" << w.epsilon << " scale=" << w.scale
              << (unprec ? " Maxerr=" : " maxerr=") << w.maxerr << std::endl;
  if (unprec)
    for (int s = 0; s < N5; ++s) ZARIR::cout << "gamma[" << s << "] = " << w.gamma[s] << std::endl;
  const ZAM::Real one(1.0), half(0.5);
  for (int s = 0; s < N5; ++s) {
    // Gamma is not 0 here: Zolotarev points are at least epsilon, and the tanh weights are 1.
    const ZAM::Real omega = one / w.gamma[s];
    // With omega = 1 a slice gets p.b5 and p.c5 back. With gamma 0.5, omega is 2, and p.b5 = 1.5,
    // p.c5 = 0.5 give b5[s] = 2.5 and c5[s] = 1.5.
    b5[s] = half * ((omega + one) * p.b5 + (omega - one) * p.c5);
    c5[s] = half * ((omega - one) * p.b5 + (omega + one) * p.c5);
    ZARIR::cout << "i=" << s << " omega[" << s << "]=" << omega << " b5[" << s << "] =" << b5[s]
                << " c5[" << s << "] =" << c5[s] << std::endl;
    // Both printed values should repeat p.b5 + p.c5 and p.b5 - p.c5 on every slice, up to
    // rounding: above, 4 / 2 = 2 and 2.5 - 1.5 = 1.
    ZARIR::cout << "i=" << s << " b5[" << s << "]+c5[" << s << "]/omega[" << s
                << "] =" << (b5[s] + c5[s]) / omega << " b5[" << s << "]-c5[" << s
                << "]=" << b5[s] - c5[s] << std::endl;
  }
}

namespace EvenOddPrecZoloNEFFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("ZOLO_NEF", EvenOddPrecZoloNEFFermActArray,
                              EvenOddPrecZoloNEFFermActArrayParams)
}

namespace UnprecZoloNEFFermActArrayEnv {
// Its base is UnprecDWFermActBaseArray, so initCoeffs passes unprec as true and the gammas are
// listed too.
VELTRA_FERMACT5D_REGISTRATION("UNPRECONDITIONED_ZOLO_NEF", UnprecZoloNEFFermActArray,
                              UnprecZoloNEFFermActArrayParams)
}

}  // namespace Veltra
