// The tuning strategies of the ovext actions: for the partial fraction
// R(x) = x (coeffP + sum over p of resP_p / (x^2 + rootQ_p)) of the
// overlap sign function and the quark mass, a strategy chooses the weight
// beta_p of every pole p of the five-dimensional operator (the weights
// leave the four-dimensional propagator unchanged and set how well the
// five-dimensional system is conditioned).
//
// AbsOvExtTuningStrategy
//  operator()(beta, coeffP, resP, rootQ, Mass)  beta resized to
//      resP.size() entries and filled in increasing p (tune), then the
//      strategy's report (report).
//  tune(beta, coeffP, resP, rootQ, Mass)  the same without the report.
//  report(beta)  what the strategy prints of its choice; nothing unless a
//      strategy says otherwise.
// The three strategies, each with its factory key:
//  OvExtConstantStrategy "OVEXT_CONSTANT_STRATEGY": beta_p = TuningConstant;
//      reports "Tuning constant is: C" and "beta[p] = B" per pole on
//      ZARIR::cout.
//  OvExtConstDivByResPStrategy "OVEXT_DIVIDE_BY_CONSTANT_TIMES_RESP_STRATEGY":
//      beta_p = 1 / (TuningConstant resP_p).
//  OvExtNeubergerStrategy "OVEXT_NEUBERGER_STRATEGY": beta_p = (1 - Mass) /
//      (2 resP_p).
//  The two dividing strategies refuse a residue resP_p of 0 (ZAM::fatal,
//  code 1: "OvExtConstDivByResPStrategy: resP[P] = 0: beta[P] divides by
//  it", or "OvExtNeubergerStrategy: ...").
//
// OvExtTuningConstantParams  the record of the constant strategies: the
//  required TuningConstant at "./TuningConstant", a finite number other
//  than 0 ("OvExtTuningConstantParams: Invalid value for TuningConstant.
//  Should be a finite number other than 0  but is V"); a read failure ends
//  the job with "Caught Exception reading XML: " and the reader's text.
//
// TheOvExtTuningStrategyFactory: the string-keyed factory of the
//  strategies, made on first use; its creation functions take (reader,
//  path of the TuningStrategy group). Each strategy namespace NameEnv
//  holds `name`, createStrategy(xml, path) (the Neuberger one reads
//  nothing) and registerAll(), which registers the key once and returns
//  whether it was new (true on later calls).
// OvExtTuningStrategyAggregateEnv::registerAll()  the three, in the order
//  constant, divide by constant times residue, Neuberger; once; the AND.
// A strategy is immutable; every node computes the same beta, and only the
// primary node prints.
#ifndef VELTRA_OVEXT_TUNING_STRATEGY_W_H
#define VELTRA_OVEXT_TUNING_STRATEGY_W_H

#include <string>

#include "core/objfactory.h"
#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

class AbsOvExtTuningStrategy {
 public:
  virtual ~AbsOvExtTuningStrategy() {}
  virtual void operator()(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& coeffP,
                          const ZAM::multi1d<ZAM::Real>& resP,
                          const ZAM::multi1d<ZAM::Real>& rootQ, const ZAM::Real& Mass) const {
    tune(beta, coeffP, resP, rootQ, Mass);
    report(beta);
  }
  virtual void tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& coeffP,
                    const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
                    const ZAM::Real& Mass) const = 0;
  virtual void report(const ZAM::multi1d<ZAM::Real>&) const {}
};

struct OvExtTuningConstantParams {
  ZAM::Real TuningConstant = ZAM::Real(0.0);
  static const RecordLayout<OvExtTuningConstantParams>& layout();
};
VELTRA_RECORD_IO(OvExtTuningConstantParams)

class OvExtConstantStrategy : public AbsOvExtTuningStrategy {
 public:
  explicit OvExtConstantStrategy(const ZAM::Real& c) : TuningConstant(c) {}
  void tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& coeffP,
            const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
            const ZAM::Real& Mass) const override;
  void report(const ZAM::multi1d<ZAM::Real>& beta) const override;

 private:
  ZAM::Real TuningConstant;
};

class OvExtConstDivByResPStrategy : public AbsOvExtTuningStrategy {
 public:
  explicit OvExtConstDivByResPStrategy(const ZAM::Real& c) : TuningConstant(c) {}
  void tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& coeffP,
            const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
            const ZAM::Real& Mass) const override;

 private:
  ZAM::Real TuningConstant;
};

class OvExtNeubergerStrategy : public AbsOvExtTuningStrategy {
 public:
  void tune(ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& coeffP,
            const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
            const ZAM::Real& Mass) const override;
};

typedef XMLFactory<AbsOvExtTuningStrategy> TheOvExtTuningStrategyFactory;

#define VELTRA_OVEXT_STRATEGY_ENV(NS)                                                    \
  namespace NS {                                                                         \
  extern const std::string name;                                                         \
  AbsOvExtTuningStrategy* createStrategy(ZAM::XMLReader& xml, const std::string& path); \
  bool registerAll();                                                                    \
  }
VELTRA_OVEXT_STRATEGY_ENV(OvExtConstantStrategyEnv)
VELTRA_OVEXT_STRATEGY_ENV(OvExtConstDivByResPStrategyEnv)
VELTRA_OVEXT_STRATEGY_ENV(OvExtNeubergerStrategyEnv)
#undef VELTRA_OVEXT_STRATEGY_ENV

namespace OvExtTuningStrategyAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
