// The quarks of the stochastic hadron measurements (see
// stoch_quark_solutions.h).
#include "meas/inline/hadron/stoch_quark_solutions.h"

#include "core/caught_error.h"
#include "init/run_files.h"
#include "io/vorn_qprop_io.h"
#include "meas/sources/dilutezN_source_const.h"
#include "meas/sources/source_fillers.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

#include <sstream>

namespace Veltra {

// Loads the diluted solutions of each quark and proves from their headers that the dilutions add
// up to the full noise. readCheckedQuarks drives it: readQuarkSolutions fills solutions and
// headers, then checkSaturation recomputes the sources from those headers, and the quark count is
// tested last. Until checkSaturation has run, source, seed, N and j_decay of a quark are not set
// from its files. Seeds are compared here word by word, and a single differing word makes them
// unequal.
bool sameSeed(const ZAM::Seed& a, const ZAM::Seed& b) {
  for (int w = 0; w < 4; ++w)
    if (a.elem().elem().elem(w).elem() != b.elem().elem().elem(w).elem()) return false;
  return true;
}

std::vector<QuarkSourceSolutions_t> readQuarkSolutions(
    const std::vector<std::vector<std::string>>& files) {
  std::vector<QuarkSourceSolutions_t> quarks(files.size());
  ZARIR::cout << "num_quarks= " << files.size() << std::endl;
  ZARIR::cout << "quarks.size= " << quarks.size() << std::endl;
  try {
    for (size_t i = 0; i < quarks.size(); ++i) {
      ZARIR::cout << "Attempt to read solutions for source number=" << i << std::endl;
      quarks[i].dilutions.resize(files[i].size());
      ZARIR::cout << "dilutions.size= " << quarks[i].dilutions.size() << std::endl;
      for (size_t j = 0; j < files[i].size(); ++j) {
        QuarkSourceSolutions_t::QuarkSolution_t& d = quarks[i].dilutions[j];
        ZARIR::cout << "reading file= " << files[i][j] << std::endl;
        // Noted before the read, so that checkFileToWrite can later refuse to write over this
        // input.
        noteFileRead(files[i][j], "a file this run has read");
        ZAM::XMLReader file_xml, record_xml;
        readFermion(file_xml, record_xml, d.soln, files[i][j], ZAM::ZAM_SERIAL);
        read(record_xml, "/Propagator/PropSource", d.source_header);
        read(record_xml, "/Propagator/ForwardProp", d.prop_header);
      }
    }
  } catch (const std::string& e) {
    fatalCaught("Error extracting headers: ", e);
  }
  return quarks;
}

namespace {

// Rebuilds the sources of quark i and returns the squared norm of what they
// leave of the undiluted noise of the quark's seed.
double rebuildSources(int i, QuarkSourceSolutions_t& q, int& j_decay,
                      const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  namespace Dil = DiluteZNQuarkSourceConstEnv;
  // Starts at zero and is filled at the first dilution. A quark without dilutions would keep zero
  // and pass, which is why the at-least-one-file rule of solutionFilesLayout matters.
  ZAM::LatticeFermion noise = ZAM::zero;
  for (int j = 0; j < q.dilutions.size(); ++j) {
    QuarkSourceSolutions_t::QuarkSolution_t& d = q.dilutions[j];
    const GroupXML_t& group = d.source_header.source;
    // Tested before parsing, because Params describes this one source type.
    if (group.id != Dil::name) ZAM::fatal("Expected source_type = ", Dil::name);
    ZARIR::cout << "Quark num= " << i << "  dilution num= " << j << std::endl;
    // The header keeps its source group as XML text, so it is parsed again here as a document of
    // its own, from group.path.
    std::istringstream text(group.xml);
    ZAM::XMLReader reader(text);
    Dil::Params p;
    read(reader, group.path, p);
    // The slice indexes the time-slice sets of the operators.
    if (p.t_source < 0 || p.t_source >= ZAM::Layout::lattSize()[p.j_decay])
      ZAM::fatal("quark source=", i, "  dilution=", j, " t_source out of range: ", p.t_source);
    // The first dilution sets the seed and N that the later ones are compared with.
    if (j == 0) {
      q.seed = p.ran_seed;
      q.N = p.N;
      q.j_decay = p.j_decay;
      // j_decay belongs to checkSaturation and starts at -1, so only the first quark sets it. If
      // quark 0 has 3 and quark 1 has 2, the job stops at dilution 0 of quark 1.
      if (j_decay < 0) j_decay = p.j_decay;
      ZAM::Seed saved;
      // Drawing the noise needs the quark's own seed; saving and restoring around it keeps this
      // check from shifting the run's random sequence.
      ZAM::RNG::savern(saved);
      ZAM::RNG::setrn(q.seed);
      zN_src(noise, q.N);
      ZAM::RNG::setrn(saved);
    }
    if (!sameSeed(q.seed, p.ran_seed))
      ZAM::fatal("quark source=", i, "  dilution=", j, " seed does not match");
    if (p.N != q.N) ZAM::fatal("quark source=", i, "  dilution=", j, " N does not match");
    if (p.j_decay != j_decay)
      ZAM::fatal("quark source=", i, "  dilution=", j, " j_decay does not match");
    d.source = Dil::makeSource(p, u);
    // Takes each dilution's share out of the full noise. For a component of value 1 held by one
    // dilution, 1 - 1 leaves 0; with that file absent 1 remains, and with it listed twice -1
    // remains, so both cases add 1 to the squared norm.
    noise -= d.source;
  }
  return toDouble(ZAM::norm2(noise));
}

}  // namespace

void checkSaturation(const std::string& key, std::vector<QuarkSourceSolutions_t>& quarks,
                     const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  int j_decay = -1;
  try {
    for (size_t i = 0; i < quarks.size(); ++i) {
      const double dcnt = rebuildSources(i, quarks[i], j_decay, u);
      // Compared with exact zero, without tolerance: the rebuilt sources must cancel the noise
      // exactly, not merely to rounding.
      if (dcnt != 0.0) ZAM::fatal("Noise not saturated by all potential solutions: dcnt=", dcnt);
    }
  } catch (const std::string& e) {
    fatalCaught(key, ": Caught Exception creating source: ", e);
  }
}

// Expects w to be running. The reset makes the next call report its own phase, not the sum: phases
// of 5 and 2 seconds print 5 and 2, not 5 and 7.
void printPhaseTime(const char* what, ZAM::StopWatch& w) {
  w.stop();
  ZARIR::cout << what << w.getTimeInSeconds() << " secs" << std::endl;
  w.reset();
  w.start();
}

void requireQuarkCount(const std::vector<QuarkSourceSolutions_t>& quarks, int n) {
  if (static_cast<int>(quarks.size()) != n)
    ZAM::fatal("expecting ", n, " quarks but have num quarks= ", quarks.size());
}

std::vector<QuarkSourceSolutions_t> readCheckedQuarks(
    const std::string& key, ZAM::XMLWriter& xml, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
    const std::vector<std::vector<std::string>>& files, int n, ZAM::StopWatch& w) {
  std::vector<QuarkSourceSolutions_t> quarks = readQuarkSolutions(files);
  printPhaseTime("Sources and solutions successfully read: time= ", w);
  ZAM::push(xml, "Norms");
  checkSaturation(key, quarks, u);
  ZAM::pop(xml);
  printPhaseTime("Sources saturated: time= ", w);
  // Tested after reading and saturation, so errors in the files are reported ahead of a wrong
  // number of quarks.
  requireQuarkCount(quarks, n);
  return quarks;
}

}  // namespace Veltra
