// The tuning strategies of the ovext actions (see ovext_tuning_strategy_w.h).
#include "actions/ferm/fermacts/ovext_tuning_strategy_w.h"

#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

// The layout is a function-local static: built on the first call, then shared by later reads and
// writes of the record. The check belongs to the TuningConstant member, so a bad value is refused
// while the record is being read, before a strategy exists.
const RecordLayout<OvExtTuningConstantParams>& OvExtTuningConstantParams::layout() {
  using P = OvExtTuningConstantParams;
  static const RecordLayout<P> l =
      RecordLayout<P>("OvExtTuningConstantParams")
          .guardWhole(endOnText("Caught Exception reading XML: "))
          .member("TuningConstant", &P::TuningConstant)
          .check(checks::refuse<ZAM::Real>(
              [](const ZAM::Real& c) {
                // v - v is 0 for a finite v and NaN for an infinity or a NaN, and NaN == 0 is
                // false, so the negated test refuses both. Zero is refused because
                // OvExtConstDivByResPStrategy divides by the constant.
                const double v = record_detail::asDouble(c);
                return !(v - v == 0) || v == 0;
              },
              [](const std::string& record, const std::string& tag, const ZAM::Real& c) {
                return record_detail::invalid(record, "value for " + tag,
                                              "a finite number other than 0",
                                              record_detail::asDouble(c));
              }));
  return l;
}

namespace {

// beta resized to one entry per pole.
void onePerPole(ZAM::multi1d<ZAM::Real>& beta, const ZAM::multi1d<ZAM::Real>& resP) {
  // An array that already has the right length is kept as it is. Old values do not matter, since
  // each tune that calls this overwrites every entry.
  if (beta.size() != resP.size()) beta.resize(resP.size());
}

// The residues a dividing strategy divides by.
void requireNonzeroResidues(const char* who, const ZAM::multi1d<ZAM::Real>& resP) {
  // The loop stops at the first zero residue, so the message names the lowest such p. An empty
  // resP passes.
  for (int p = 0; p < resP.size(); ++p)
    if (record_detail::asDouble(resP[p]) == 0)
      ZAM::fatal(who, ": resP[", p, "] = 0: beta[", p, "] divides by it");
}

}  // namespace

void OvExtConstantStrategy::tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real&,
                                 const ZAM::multi1d<ZAM::Real>& resP,
                                 const ZAM::multi1d<ZAM::Real>&, const ZAM::Real&) const {
  // The residues serve here just for their number: beta gets one entry per pole, all equal.
  onePerPole(beta, resP);
  for (int p = 0; p < beta.size(); ++p) beta[p] = TuningConstant;
}

void OvExtConstantStrategy::report(const ZAM::multi1d<ZAM::Real>& beta) const {
  ZARIR::cout << "Tuning constant is: " << TuningConstant << std::endl;
  for (int p = 0; p < beta.size(); ++p)
    ZARIR::cout << "beta[" << p << "] = " << beta[p] << std::endl;
}

void OvExtConstDivByResPStrategy::tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real&,
                                       const ZAM::multi1d<ZAM::Real>& resP,
                                       const ZAM::multi1d<ZAM::Real>&, const ZAM::Real&) const {
  // The residues are checked before beta is resized or written, so no division by a zero residue
  // is reached.
  requireNonzeroResidues("OvExtConstDivByResPStrategy", resP);
  onePerPole(beta, resP);
  const ZAM::Real one(1.0);
  for (int p = 0; p < beta.size(); ++p) {
    // The product beta[p] * resP[p] comes out as 1 / TuningConstant for every pole, up to
    // rounding. With TuningConstant = 0.5 and resP[p] = 0.25 the product is 0.125 and beta[p] is
    // 8.
    const ZAM::Real product = TuningConstant * resP[p];
    beta[p] = one / product;
  }
}

void OvExtNeubergerStrategy::tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real&,
                                  const ZAM::multi1d<ZAM::Real>& resP,
                                  const ZAM::multi1d<ZAM::Real>&, const ZAM::Real& Mass) const {
  requireNonzeroResidues("OvExtNeubergerStrategy", resP);
  onePerPole(beta, resP);
  const ZAM::Real one(1.0), two(2.0);
  for (int p = 0; p < beta.size(); ++p) {
    // Here beta[p] * resP[p] is (1 - Mass) / 2 for every pole. Mass = 0.2 and resP[p] = 0.4 give
    // 0.8 / 0.8 = 1. A mass of 1 makes all weights 0, and a mass above 1 gives them the sign
    // opposite to their residues.
    const ZAM::Real numerator = one - Mass, denominator = two * resP[p];
    beta[p] = numerator / denominator;
  }
}

namespace {
// The constant of a constant strategy's group.
ZAM::Real tuningConstant(ZAM::XMLReader& xml, const std::string& path) {
  // Both constant strategies read through this one record, so the finite and nonzero rule holds
  // for each of them.
  return readRecord<OvExtTuningConstantParams>(xml, path).TuningConstant;
}
}  // namespace

namespace OvExtConstantStrategyEnv {
AbsOvExtTuningStrategy* createStrategy(ZAM::XMLReader& xml, const std::string& path) {
  return new OvExtConstantStrategy(tuningConstant(xml, path));
}
VELTRA_KIND_REGISTRATION(TheOvExtTuningStrategyFactory, "OVEXT_CONSTANT_STRATEGY",
                         createStrategy)
}  // namespace OvExtConstantStrategyEnv

namespace OvExtConstDivByResPStrategyEnv {
AbsOvExtTuningStrategy* createStrategy(ZAM::XMLReader& xml, const std::string& path) {
  return new OvExtConstDivByResPStrategy(tuningConstant(xml, path));
}
VELTRA_KIND_REGISTRATION(TheOvExtTuningStrategyFactory,
                         "OVEXT_DIVIDE_BY_CONSTANT_TIMES_RESP_STRATEGY", createStrategy)
}  // namespace OvExtConstDivByResPStrategyEnv

namespace OvExtNeubergerStrategyEnv {
// The arguments are unnamed because this strategy takes its inputs, the residues and the mass, at
// tune time.
AbsOvExtTuningStrategy* createStrategy(ZAM::XMLReader&, const std::string&) {
  return new OvExtNeubergerStrategy;
}
VELTRA_KIND_REGISTRATION(TheOvExtTuningStrategyFactory, "OVEXT_NEUBERGER_STRATEGY",
                         createStrategy)
}  // namespace OvExtNeubergerStrategyEnv

namespace OvExtTuningStrategyAggregateEnv {
namespace {
bool registered = false;
}
bool registerAll() {
  // The list order is the order of registration; a new strategy needs its registerAll added here
  // to be reachable by key through this aggregate.
  return registerKinds(registered, {OvExtConstantStrategyEnv::registerAll,
                                    OvExtConstDivByResPStrategyEnv::registerAll,
                                    OvExtNeubergerStrategyEnv::registerAll});
}
}  // namespace OvExtTuningStrategyAggregateEnv

}  // namespace Veltra
