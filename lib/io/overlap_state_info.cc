// The overlap state description (see overlap_state_info.h).
#include "io/overlap_state_info.h"

#include "zam_init.h"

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

const RecordLayout<OverlapStateInfo>& OverlapStateInfo::layout() {
  using O = OverlapStateInfo;
  const auto interval = [](const O& o) { return o.NWilsVec == 0; };
  const auto loads = [](const O& o) { return o.NWilsVec > 0 && o.loadEig; };
  const auto computes = [](const O& o) { return o.NWilsVec > 0 && !o.loadEig; };
  // With NWilsVec > 0: Eig to load the pairs or Ritz to compute them, one
  // of the two exactly once.
  const auto chooseMode = [](ZAM::XMLReader& top, O& o, int) {
    const int n_eig = top.count("Eig"), n_ritz = top.count("Ritz");
    if (n_eig == 1) {
      if (n_ritz == 1) ZAM::fatal("Cannot specify both Eig and Ritz ");
      o.loadEig = true;
    } else if (n_ritz == 1) {
      o.loadEig = false;
    } else {
      ZAM::fatal(neitherMessage);
    }
  };
  static const RecordLayout<O> l =
      RecordLayout<O>("OverlapStateInfo")
          // The count and the interval; the Eig and Ritz groups have words
          // of their own.
          .guard(endOnText("Caught exception : "))
          // Read: from the defaults, so nothing of an earlier mode stays.
          // Write: only a record that was read.
          .step([](ZAM::XMLReader&, O& o, int) { o = O(); },
                [](ZAM::XMLWriter&, const O& o) { o.checkInited(); })
          .optional("NWilsVec", &O::NWilsVec)
          // A negative count selects no mode; refused here rather than at
          // the state that would have to make sense of it.
          .check(checks::refuse<int>([](int n) { return n < 0; },
                                     [](const std::string& record, const std::string&, int n) {
                                       return record + ": NWilsVec = " + std::to_string(n) +
                                              " must not be negative";
                                     }))
          .step(chooseMode, nullptr)
          .readIf([](const O& o) { return o.NWilsVec != 0; })
          .optional("ApproxMin", &O::approxMin)
          .readIf(interval)
          .writeIf(interval)
          .optional("ApproxMax", &O::approxMax, 8.0)
          .readIf(interval)
          .writeIf(interval)
          .member("Eig", &O::eigen_io)
          .readIf(loads)
          .writeIf(loads)
          .step(
              [](ZAM::XMLReader& top, O& o, int) {
                endOnText("Caught exception: ")(
                    [&] { ritzFieldsLayout().read(top, "Ritz", o.ritzParams); });
                o.ritzParams.Neig = o.NWilsVec;
              },
              [](ZAM::XMLWriter& xml, const O& o) {
                ritzFieldsLayout().write(xml, "Ritz", o.ritzParams);
              })
          .readIf(computes)
          .writeIf(computes)
          .finally([](O& o) { o.inited = true; });
  return l;
}

}  // namespace Veltra
