// The overlap state description (see overlap_state_info.h).
#include "io/overlap_state_info.h"

#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

const char* const neitherMessage =
    "Must specify either Eig for loadable eigenvalues or Ritz Parameters for compuing "
    "eigenvalues";

}  // namespace

void OverlapStateInfo::checkInited() const {
  if (!inited) ZAM::fatal("OverlapStateInfo not inited");
}

int OverlapStateInfo::getNWilsVec() const {
  checkInited();
  return NWilsVec;
}
bool OverlapStateInfo::loadEigVec() const {
  checkInited();
  return loadEig && NWilsVec > 0;
}
bool OverlapStateInfo::computeEigVec() const {
  checkInited();
  return !loadEig && NWilsVec > 0;
}
const EigenIO_t& OverlapStateInfo::getEigIO() const {
  if (!loadEigVec()) ZAM::fatal("No loadable Eigenvalues. No eigen_io member ");
  return eigen_io;
}
const RitzParams_t& OverlapStateInfo::getRitzParams() const {
  if (!computeEigVec()) ZAM::fatal("Eigenvalues should not be computed. No Ritz Member");
  return ritzParams;
}
const ZAM::Real& OverlapStateInfo::getApproxMin() const {
  checkInited();
  return approxMin;
}
const ZAM::Real& OverlapStateInfo::getApproxMax() const {
  checkInited();
  return approxMax;
}

void read(ZAM::XMLReader& xml, const std::string& path, OverlapStateInfo& info) {
  OverlapStateInfo r;
  ZAM::XMLReader top(xml, path);

  try {
    if (top.count("NWilsVec") > 0) ZAM::read(top, "NWilsVec", r.NWilsVec);
  } catch (const std::string& e) {
    ZAM::fatal("Caught exception : ", e);
  }
  // A negative count selects no mode; refused here rather than at the
  // state that would have to make sense of it.
  if (r.NWilsVec < 0)
    ZAM::fatal("OverlapStateInfo: NWilsVec = ", r.NWilsVec, " must not be negative");

  if (r.NWilsVec != 0) {
    const int n_eig = top.count("Eig"), n_ritz = top.count("Ritz");
    if (n_eig == 1) {
      if (n_ritz == 1) ZAM::fatal("Cannot specify both Eig and Ritz ");
      read(top, "Eig", r.eigen_io);
      r.loadEig = true;
    } else if (n_ritz == 1) {
      try {
        ZAM::XMLReader ritz(top, "Ritz");
        readRitzFields(ritz, r.ritzParams);
      } catch (const std::string& e) {
        ZAM::fatal("Caught exception: ", e);
      }
      r.loadEig = false;
      r.ritzParams.Neig = r.NWilsVec;
    } else {
      ZAM::fatal(neitherMessage);
    }
  } else {
    r.approxMax = 8.0;
    try {
      if (top.count("ApproxMin") > 0) ZAM::read(top, "ApproxMin", r.approxMin);
      if (top.count("ApproxMax") > 0) ZAM::read(top, "ApproxMax", r.approxMax);
    } catch (const std::string& e) {
      ZAM::fatal("Caught exception : ", e);
    }
  }
  r.inited = true;
  info = r;
}

void write(ZAM::XMLWriter& xml, const std::string& path, const OverlapStateInfo& info) {
  const bool own = path != ".";
  if (own) ZAM::push(xml, path);
  ZAM::write(xml, "NWilsVec", info.getNWilsVec());
  if (info.getNWilsVec() == 0) {
    ZAM::write(xml, "ApproxMin", info.getApproxMin());
    ZAM::write(xml, "ApproxMax", info.getApproxMax());
  } else if (info.loadEigVec()) {
    write(xml, "Eig", info.getEigIO());
  } else if (info.computeEigVec()) {
    ZAM::push(xml, "Ritz");
    writeRitzFields(xml, info.getRitzParams());
    ZAM::pop(xml);
  } else {
    ZARIR::cerr << neitherMessage << std::endl;
  }
  if (own) ZAM::pop(xml);
}

}  // namespace Veltra
