// Fatal paths of the form-factor readers, one per mode, on a 4^3 x 8
// lattice: the mode writes a small record file by hand and reads it back.
// Each must print its message and end the job, so "probe done" on the
// standard output means it did not.
//   formfac_probe --MODE
#include <functional>
#include <string>
#include <vector>

#include "meas/hadron/formfac_w.h"
#include "probe_test_util.h"

namespace {

// A file of the words given (big-endian ints), then read as one record.
// The file is named after the mode: the modes run side by side in one
// directory.
void readWords(const std::string& mode, const std::vector<int>& words) {
  const std::string name =
      "formfac_probe_" + mode + "_" + std::to_string(ZAM::Layout::numNodes()) + ".bin";
  {
    ZAM::BinaryWriter bin(name);
    for (int w : words) bin.write(w);
  }
  Veltra::FormFac_insertions_t r;
  Veltra::readFormFacFile(name, r);
}

const probetest::Modes& modes() {
  static const probetest::Modes m = {
      // version, 1 insertion, gamma 0, 1 momentum record with magic 20300
      {"--bad-magic", [] { readWords("bad-magic", {1, 1, 0, 1, 20300, 3, 0, 0, 0, 0, 0}); }},
      {"--huge-insertions", [] { readWords("huge-insertions", {1, 1000000000, 0, 0}); }},
      {"--negative-records", [] { readWords("negative-records", {1, 1, 0, -1}); }},
      {"--huge-local",
       [] { readWords("huge-local", {1, 1, 0, 1, 20301, 3, 0, 0, 0, 2000000000, 0}); }},
  };
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return probetest::runProbeModes(
      argc, argv, {4, 4, 4, 8}, [] {}, modes());
}
