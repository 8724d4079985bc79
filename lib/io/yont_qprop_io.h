// YONT propagator and fermion files: plain big-endian doubles in the
// even-odd site order of the YONT gauge files (checkerboardSites over the
// lattice), one block per site, no record structure.
//
// Propagator file: kappa (one double), then per site 288 doubles: the site
// value Q transposed in both spin and colour, i.e. for s' = 0..3 (slowest),
// s = 0..3, c' = 0..2, c = 0..2 (fastest) the entry Q(s, s'; c, c'), real
// part first. 8 + 2304 V bytes.
// Fermion file: per site 24 doubles, spin 0..3 (slowest), colour 0..2, real
// part first (the program's own order). 192 V bytes.
//
// readYontQprop(xml, q, file)
//     collective: q from the file; xml opened on the record XML <yont_prop>
//     <Kappa>kappa</Kappa></yont_prop> ("Error in readyontqprop: " and the
//     text ends the job when that fails).
// writeYontQprop(q, file, kappa)
//     collective: writes q and kappa (a Real or a plain double), creating or
//     truncating the file.
// kappaOfRecordXML(record_xml, subject)
//     collective: the hopping parameter a propagator's record XML names,
//     for the kappa of its file: the one Kappa element of the document
//     (at any depth), else the kappa 0.5 / (4 + m) of its one Mass element.
//     A record XML with neither (a propagator made without an action)
//     gives kappa 0 with the warning "<subject> holds no Kappa and no
//     Mass: the file is written with kappa 0" on ZARIR::cerr. One with more
//     than one of the first kind found is ambiguous and throws "<subject>
//     holds N Kappa elements, so the kappa of the file is unknown\n" (or
//     "<subject> holds N Mass elements, ..."); subject names the record XML
//     for the messages.
// readYontFerm(psi, file)
//     collective: psi from the file.
// The readers end the job through ZAM::fatal for a file shorter than its
// layout: "readYontQprop: file F holds n bytes, fewer than the m of a YONT
// propagator file of this lattice" (likewise readYontFerm and a YONT
// fermion file); a file that cannot be opened ends it in the binary
// streams. The blocks move a chunk of sites at a time between the primary
// node and the owners.
#ifndef VELTRA_YONT_QPROP_IO_H
#define VELTRA_YONT_QPROP_IO_H

#include <string>

#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

void readYontQprop(ZAM::XMLReader& xml, ZAM::LatticePropagator& q, const std::string& file);
void writeYontQprop(const ZAM::LatticePropagator& q, const std::string& file,
                    const ZAM::Real& kappa);
void writeYontQprop(const ZAM::LatticePropagator& q, const std::string& file, double kappa);
double kappaOfRecordXML(ZAM::XMLReader& record_xml, const std::string& subject);
void readYontFerm(ZAM::LatticeFermion& psi, const std::string& file);

}  // namespace Veltra

#endif
