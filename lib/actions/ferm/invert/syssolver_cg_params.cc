// The conjugate-gradient parameter records (see syssolver_cg_params.h).
#include "actions/ferm/invert/syssolver_cg_params.h"

namespace Veltra {

SysSolverCGParams::SysSolverCGParams(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "RsdCG", RsdCG);
  ZAM::read(paramtop, "MaxCG", MaxCG);
  if (paramtop.count("numRestarts") == 0) {
    numRestarts = 1;
  } else {
    ZAM::read(paramtop, "numRestarts", numRestarts);
    if (!(numRestarts > 0))
      ZAM::fatal("read", ": invalid SysSolverCGParams::numRestarts = ", numRestarts);
  }
}

void read(ZAM::XMLReader& xml, const std::string& path, SysSolverCGParams& p) {
  p = SysSolverCGParams(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& name, const SysSolverCGParams& p) {
  ZAM::push(xml, name);
  ZAM::write(xml, "invType", std::string("CG_INVERTER"));
  ZAM::write(xml, "RsdCG", p.RsdCG);
  ZAM::write(xml, "MaxCG", p.MaxCG);
  ZAM::write(xml, "numRestarts", p.numRestarts);
  ZAM::pop(xml);
}

MultiSysSolverCGParams::MultiSysSolverCGParams(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "RsdCG", RsdCG);
  ZAM::read(paramtop, "MaxCG", MaxCG);
}

void read(ZAM::XMLReader& xml, const std::string& path, MultiSysSolverCGParams& p) {
  p = MultiSysSolverCGParams(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& name, const MultiSysSolverCGParams& p) {
  ZAM::push(xml, name);
  ZAM::write(xml, "invType", std::string("CG_INVERTER"));
  ZAM::write(xml, "RsdCG", p.RsdCG);
  ZAM::write(xml, "MaxCG", p.MaxCG);
  ZAM::pop(xml);
}

bool residualsPerShift(const MultiSysSolverCGParams& p, int n, ZAM::multi1d<ZAM::Real>& rsd) {
  if (p.RsdCG.size() != 1 && p.RsdCG.size() != n) return false;
  rsd.resize(n);
  for (int i = 0; i < n; ++i) rsd[i] = p.RsdCG[p.RsdCG.size() == 1 ? 0 : i];
  return true;
}

}  // namespace Veltra
