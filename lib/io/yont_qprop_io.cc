// YONT propagator and fermion files (see yont_qprop_io.h).
#include "io/yont_qprop_io.h"

#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>

#include "core/param_io.h"
#include "core/param_record.h"
#include "core/xml_text.h"
#include "io/site_order_io.h"
#include "zam_binaryio.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_xmlio.h"

namespace Veltra {

using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
using ZAM::Nc;
using ZAM::Ns;

namespace {

const size_t kPropReals = 2 * Ns * Ns * Nc * Nc;  // 288
const size_t kFermReals = 2 * Ns * Nc;            // 24

// The record XML of a propagator file.
struct YontPropRecord {
  // The one number a propagator file holds besides the propagator; it becomes the Kappa element of
  // the record.
  double kappa;
  static const RecordLayout<YontPropRecord>& layout() {
    static const RecordLayout<YontPropRecord> l =
        RecordLayout<YontPropRecord>("yont_prop").member("Kappa", &YontPropRecord::kappa);
    return l;
  }
};
VELTRA_RECORD_IO(YontPropRecord)

// Site value and file block are each other's transpose in spin and colour.
void transposeSpinColour(const double* from, double* to) {
  // Swapping both index pairs is its own inverse, so reader and writer share this routine. The two
  // buffers must not overlap: done in place, entries would be overwritten before they are read.
  for (int s = 0; s < Ns; ++s)
    for (int sp = 0; sp < Ns; ++sp)
      for (int c = 0; c < Nc; ++c)
        for (int cp = 0; cp < Nc; ++cp) {
          // For s = 0, sp = 1, c = 0, cp = 2 this is 2 * (1 * 9 + 2) = 22, and b is 2 * (4 * 9 +
          // 6) = 84.
          const size_t a = 2 * static_cast<size_t>((s * Ns + sp) * Nc * Nc + c * Nc + cp);
          const size_t b = 2 * static_cast<size_t>((sp * Ns + s) * Nc * Nc + cp * Nc + c);
          to[a] = from[b];
          to[a + 1] = from[b + 1];
        }
}

}  // namespace

void readYontQprop(ZAM::XMLReader& xml, LatticePropagator& q, const std::string& file) {
  ZAM::BinaryReader bin(file);
  // Checked before q is touched. For 4096 sites the file needs 8 + 2304 * 4096 = 9437192 bytes.
  requireFileBytes("readYontQprop", file, 8 + int64_t(kPropReals * 8) * ZAM::Layout::vol(),
                   "a YONT propagator file of this lattice");
  double kappa = 0;
  bin.read(kappa);
  readSites(bin, checkerboardSites(ZAM::Layout::lattSize()), sizeof(double), kPropReals,
            [&](const char* block, int site) {
              transposeSpinColour(reinterpret_cast<const double*>(block),
                                  reinterpret_cast<double*>(&q.elem(site)));
            });
  bin.close();
  openRecordXML(xml, "yont_prop", YontPropRecord{kappa}, "Error in readyontqprop: ");
}

// The kappa goes in first, which puts the first site block at byte 8, where the reader expects it.
void writeYontQprop(const LatticePropagator& q, const std::string& file, double kappa) {
  ZAM::BinaryWriter bin(file);
  bin.write(kappa);
  writeSites(bin, checkerboardSites(ZAM::Layout::lattSize()), sizeof(double), kPropReals,
             [&](char* block, int site) {
               transposeSpinColour(reinterpret_cast<const double*>(&q.elem(site)),
                                   reinterpret_cast<double*>(block));
             });
  bin.close();
}

void writeYontQprop(const LatticePropagator& q, const std::string& file, const ZAM::Real& kappa) {
  // Four elem() calls unwrap the Real down to its plain number, and the double overload does the
  // writing.
  writeYontQprop(q, file, static_cast<double>(kappa.elem().elem().elem().elem()));
}

double kappaOfRecordXML(ZAM::XMLReader& record_xml, const std::string& subject) {
  // Kappa takes precedence: one Kappa settles the answer however many Mass elements there are, and
  // several are an error even beside a single Mass.
  const int kappas = record_xml.count("//Kappa"), masses = record_xml.count("//Mass");
  std::ostringstream why;
  why << subject;
  if (kappas == 1) {
    double kappa = 0;
    ZAM::read(record_xml, "//Kappa", kappa);
    return kappa;
  }
  if (kappas > 1) {
    why << " holds " << kappas << " Kappa elements";
  } else if (masses == 1) {
    double mass = 0;
    ZAM::read(record_xml, "//Mass", mass);
    // By the formula of the header, mass 0 gives 0.5 / 4 = 0.125 and mass 1 gives 0.1.
    return massToKappa(mass);
  } else if (masses > 1) {
    why << " holds " << masses << " Mass elements";
  } else {
    // A propagator made without an action (an initialised object, for
    // example) has no kappa: the file carries 0, which no action gives.
    ZARIR::cerr << subject << " holds no Kappa and no Mass: the file is written with kappa 0"
                << std::endl;
    return 0;
  }
  why << ", so the kappa of the file is unknown" << std::endl;
  // Reached only with several Kappa elements, or with none and several Mass elements. The error is
  // a std::string, so a handler for std::exception does not catch it.
  throw why.str();
}

void readYontFerm(LatticeFermion& psi, const std::string& file) {
  ZAM::BinaryReader bin(file);
  // There is no leading kappa here, so the size is just 192 bytes per site: 786432 for 4096 sites.
  requireFileBytes("readYontFerm", file, int64_t(kFermReals * 8) * ZAM::Layout::vol(),
                   "a YONT fermion file of this lattice");
  readSites(bin, checkerboardSites(ZAM::Layout::lattSize()), sizeof(double), kFermReals,
            [&](const char* block, int site) {
              // File and memory share one order of spin and colour, so the block is copied as it
              // is, without the transposition propagators need.
              std::memcpy(static_cast<void*>(&psi.elem(site)), block, kFermReals * sizeof(double));
            });
  bin.close();
}

}  // namespace Veltra
