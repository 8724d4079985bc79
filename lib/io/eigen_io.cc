// Eigenvector files and the Ritz parameter groups (see eigen_io.h).
#include "io/eigen_io.h"

#include <sstream>

#include "core/caught_error.h"
#include "core/indexed_name.h"
#include "io/vorn_record_file.h"
#include "io/yont_qprop_io.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

// The XML text of the element `path` selects below xml (tags included).
std::string elementText(ZAM::XMLReader& xml, const std::string& path) {
  // A reader rooted at the selected element prints that element alone. A failed lookup throws its
  // text to the caller, whose handler decides how the job ends.
  ZAM::XMLReader element(xml, path);
  std::ostringstream os;
  element.print(os);
  return os.str();
}

// The stored element text parsed and written back at the writer's
// position; `root` is the element the text must hold.
void writeElementText(ZAM::XMLWriter& xml, const std::string& text, const std::string& root) {
  // The text is parsed and printed again before the writer is touched, so a text that does not
  // parse, or whose root is not `root`, ends the job with nothing added to xml.
  std::string printed;
  try {
    std::istringstream is(text);
    ZAM::XMLReader doc(is);
    printed = elementText(doc, "/" + root);
  } catch (const std::string& e) {
    fatalCaught("Caught exception : ", e);
  }
  xml.writeXML(printed);
}

// Reads one record of a TRELVO file and checks it arrived.
template <class T>
void readFileRecord(ZAM::ZAMFileReader& reader, ZAM::XMLReader& record_xml, T& value,
                const std::string& file) {
  ZAM::read(reader, record_xml, value);
  // The stream state is tested after each record, so a failed read ends the job before its value
  // is used.
  if (reader.bad()) ZAM::fatal("readEigenPair: error reading file ", file);
}

// `which` only labels the message. The file name in the fatal line comes from the ReadingContext
// that readEigenPair holds during the call.
int readPairNumber(ZAM::XMLReader& record_xml, const std::string& path, const char* which) {
  int n = 0;
  try {
    ZAM::read(record_xml, path, n);
  } catch (const std::string& e) {
    ZARIR::cerr << "Caught exception reading " << which << " " << e << std::endl;
    fatalCaughtInContext("Exiting");
  }
  return n;
}

}  // namespace

// ---- EigenIO_t ---------------------------------------------------------------------------------

namespace {

// TRELVO unless exactly one eigen_filefmt element stands there.
void readFileFormat(ZAM::XMLReader& top, EigenIO_t& io, int) {
  // Two or more elements count like none and select TRELVO without a message. The else branch sets
  // the format explicitly because io may still hold another value from earlier use.
  if (top.count("eigen_filefmt") == 1)
    read(top, "eigen_filefmt", io.eigen_filefmt);
  else
    io.eigen_filefmt = EVEC_TYPE_TRELVO;
}

// Written for TRELVO too, so a group read back holds exactly one element and does not depend on
// the default.
void writeFileFormat(ZAM::XMLWriter& xml, const EigenIO_t& io) {
  write(xml, "eigen_filefmt", io.eigen_filefmt);
}

// A step, not a member: the volume format is a type of the data-parallel
// layer, whose read and write (this library's) name lookup from the frame
// does not find.
void readVolumeFormat(ZAM::XMLReader& top, EigenIO_t& io, int) {
  read(top, "eigen_volfmt", io.eigen_volfmt);
}

void writeVolumeFormat(ZAM::XMLWriter& xml, const EigenIO_t& io) {
  write(xml, "eigen_volfmt", io.eigen_volfmt);
}

}  // namespace

// The layout is built on the first call and kept for the life of the program, so the returned
// reference stays valid. The order of the chain is the order of the elements written.
const RecordLayout<EigenIO_t>& EigenIO_t::layout() {
  using E = EigenIO_t;
  static const RecordLayout<E> l = RecordLayout<E>("EigenIO_t")
                                       .guardWhole(endOnText("Caught exception ", "\nExiting"))
                                       .step(readFileFormat, writeFileFormat)
                                       .member("eigen_file_stem", &E::eigen_file_stem)
                                       .step(readVolumeFormat, writeVolumeFormat);
  return l;
}

// ---- RitzParams_t ------------------------------------------------------------------------------

const RecordLayout<RitzParams_t>& ritzFieldsLayout() {
  using R = RitzParams_t;
  // No guard is set here, so a failure reaches the caller as text; within RitzParams_t the guard
  // of that layout handles it. The order is that of this chain, not of the struct, which declares
  // MaxCG after MaxKSIter.
  static const RecordLayout<R> l = RecordLayout<R>("RitzParams")
                                       .member("RsdR", &R::RsdR)
                                       .member("RsdA", &R::RsdA)
                                       .member("RsdZero", &R::RsdZero)
                                       .member("ProjApsiP", &R::ProjApsiP)
                                       .member("Ndummy", &R::Ndummy)
                                       .member("GammaFactor", &R::GammaFactor)
                                       .member("MaxKS", &R::MaxKS)
                                       .member("MaxCG", &R::MaxCG)
                                       .member("MinKSIter", &R::MinKSIter)
                                       .member("MaxKSIter", &R::MaxKSIter)
                                       .member("Nrenorm", &R::Nrenorm);
  return l;
}

// Neig is handled here, and the other eleven fields are delegated to ritzFieldsLayout in both
// directions, so a field added there appears in groups with and without Neig.
const RecordLayout<RitzParams_t>& RitzParams_t::layout() {
  using R = RitzParams_t;
  static const RecordLayout<R> l =
      RecordLayout<R>("RitzParams")
          .guardWhole(endOnText("Caught Exception ", "\nExiting"))
          .member("Neig", &R::Neig)
          // Neig sizes the eigenpair arrays of the solver and of the file set.
          .textCheck(checks::refuse<int>([](int n) { return n < 1; },
                                         [](const std::string& record, const std::string&, int n) {
                                           return record + ": Neig = " + std::to_string(n) +
                                                  " must be at least 1";
                                         }))
          .step([](ZAM::XMLReader& xml, R& p, int) { ritzFieldsLayout().readEntries(xml, p); },
                [](ZAM::XMLWriter& xml, const R& p) { ritzFieldsLayout().writeEntries(xml, p); });
  return l;
}

// ---- VeltraWilsonRitz_t ------------------------------------------------------------------------

namespace {

// The Param group, its elements read by their paths below the header's
// element: version, the FermionAction element, nrow and the seed limbs (a
// list of elem, of which the first four are taken).
void readParam(ZAM::XMLReader& top, VeltraWilsonRitz_t& h, int) {
  ZAM::read(top, "Param/version", h.version);
  // The action is kept as text and not interpreted here; writeParam puts the same element back.
  h.fermact = elementText(top, "Param/FermionAction");
  ZAM::read(top, "Param/nrow", h.nrow);
  ZAM::multi1d<ZAM::RScalar<int>> limbs;
  ZAM::read(top, "Param/rng/Seed", limbs);
  // Thrown as std::string, the type the XML readers throw, so the guard of the header's layout
  // ends the job for a short seed just as for a missing element. The check also keeps the loop
  // below within limbs.
  if (limbs.size() < 4) {
    std::ostringstream os;
    os << "Param/rng/Seed has " << limbs.size() << " elem entries; a seed needs 4";
    throw os.str();
  }
  for (int i = 0; i < 4; ++i) h.seed.elem().elem().elem(i) = limbs[i];
}

void writeParam(ZAM::XMLWriter& xml, const VeltraWilsonRitz_t& h) {
  ZAM::push(xml, "Param");
  ZAM::write(xml, "version", h.version);
  // The stored text is the FermionAction element itself: written as it is,
  // not inside another FermionAction (which would nest one level deeper on
  // every round trip).
  if (h.fermact.empty()) {
    // readParam requires a FermionAction element, so an empty text still writes an empty one;
    // otherwise a default header could not be read back.
    ZAM::push(xml, "FermionAction");
    ZAM::pop(xml);
  } else {
    writeElementText(xml, h.fermact, "FermionAction");
  }
  ZAM::write(xml, "nrow", h.nrow);
  // The value goes under the name rng and supplies its own Seed element, giving the path
  // Param/rng/Seed that readParam looks up.
  ZAM::write(xml, "rng", h.seed);
  ZAM::pop(xml);
}

// The StateInfo element when exactly one stands there, else an empty one.
void readStateInfo(ZAM::XMLReader& top, VeltraWilsonRitz_t& h, int) {
  if (top.count("StateInfo") == 1) {
    h.state_info = elementText(top, "StateInfo");
  } else {
    // An empty element is stored rather than an empty string, so that writeStateInfo has a
    // StateInfo root to find when this header is written again.
    ZAM::XMLBufferWriter empty;
    ZAM::push(empty, "StateInfo");
    ZAM::pop(empty);
    h.state_info = empty.printCurrentContext();
  }
}

void writeStateInfo(ZAM::XMLWriter& xml, const VeltraWilsonRitz_t& h) {
  // Unlike writeParam, this has no branch for an empty text: state_info must hold a StateInfo
  // element before the header is written.
  writeElementText(xml, h.state_info, "StateInfo");
}

}  // namespace

const RecordLayout<VeltraWilsonRitz_t>& VeltraWilsonRitz_t::layout() {
  using H = VeltraWilsonRitz_t;
  static const RecordLayout<H> l = RecordLayout<H>("VeltraWilsonRitz_t")
                                       .guardWhole(endOnText("Caught exception ", "\nExiting "))
                                       .step(readParam, writeParam)
                                       .member("RitzParams", &H::ritz_params)
                                       .member("Cfg", &H::cfg)
                                       .step(readStateInfo, writeStateInfo)
                                       .member("Eigen", &H::eigen_io);
  return l;
}

// ---- The file set ------------------------------------------------------------------------------

void writeEigen(const VeltraWilsonRitz_t& header, const ZAM::multi1d<ZAM::Real>& lambda,
                const ZAM::multi1d<ZAM::LatticeFermion>& eigv, const ZAM::Real& lambda_hi,
                ZAM::ZAM_serialparallel_t serpar) {
  // Both this and the size check come before the first file is opened, so a refused call leaves
  // existing files untouched.
  if (header.eigen_io.eigen_filefmt != EVEC_TYPE_TRELVO)
    ZAM::fatal("Writing Eigenvectors only supported in Trelvo format");
  // The header, not the array sizes, sets how many pairs are written; longer arrays are allowed
  // and their tail is ignored.
  const int n = header.ritz_params.Neig;
  if (lambda.size() < n || eigv.size() < n)
    ZAM::fatal("writeEigen: the header gives Neig = ", n, " but ", lambda.size(),
               " eigenvalues and ", eigv.size(), " eigenvectors are given");

  // Built once and given to each file of the set, so every file carries the full header, whose
  // Neig counts the pairs of the whole set while Neig_file counts those in one file.
  ZAM::XMLBufferWriter file_xml;
  ZAM::push(file_xml, "WilsonRitzEigen");
  write(file_xml, "InputParams", header);
  ZAM::write(file_xml, "lambda_hi", lambda_hi);
  ZAM::write(file_xml, "Neig_file", 1);
  ZAM::pop(file_xml);

  for (int i = 0; i < n; ++i) {
    const std::string file = indexedName(header.eigen_io.eigen_file_stem, i);
    // Fresh buffers for each pair keep the record XML down to that pair's own number.
    ZAM::XMLBufferWriter eval_xml, evec_xml;
    ZAM::push(eval_xml, "record_eval");
    ZAM::write(eval_xml, "eval_num", i);
    ZAM::pop(eval_xml);
    ZAM::push(evec_xml, "record_evec");
    ZAM::write(evec_xml, "evec_num", i);
    ZAM::pop(evec_xml);

    ZARIR::cout << "Opening eigenvector file: " << file << std::endl;
    RecordFileWriter out(file_xml, file, header.eigen_io.eigen_volfmt, serpar, std::string(),
                         RecordFileWriter::endsJob("writeEigen", file));
    // The eigenvalue is stored as an array of one element because readEigenPair reads it back as
    // an array and insists on size 1.
    ZAM::multi1d<ZAM::Real> value(1);
    value[0] = lambda[i];
    // The eigenvalue goes before the eigenvector; readEigenPair takes the records in this order.
    out.record(eval_xml, value);
    out.record(evec_xml, eigv[i]);
    out.close();
  }
}

void readEigenPair(ZAM::Real& lambda, int& eig_index, ZAM::LatticeFermion& eigv,
                   const std::string& file, ZAM::ZAM_serialparallel_t serpar,
                   ZAM::XMLReader& file_xml) {
  ZARIR::cout << "Attempting to read from " << file << std::endl;
  // Held to the end of the function, so the InContext fatal lines below name this file.
  const ReadingContext reading("file " + file);
  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  ZAM::XMLReader eval_xml, evec_xml;
  ZAM::multi1d<ZAM::Real> value(1);
  readFileRecord(reader, eval_xml, value, file);
  // The size is tested again after the read because value[0] is used below and the record decides
  // what was stored.
  if (value.size() != 1)
    ZAM::fatal("readEigenPair: the eigenvalue record of ", file, " holds ", value.size(),
               " values, not 1");
  readFileRecord(reader, evec_xml, eigv, file);
  lambda = value[0];

  const int eval_num = readPairNumber(eval_xml, "/record_eval/eval_num", "eval_num");
  const int evec_num = readPairNumber(evec_xml, "/record_evec/evec_num", "evec_num");
  // Both records carry the pair number, so an eigenvalue and an eigenvector from different pairs
  // are caught here.
  if (eval_num != evec_num) fatalInContext("Eval num and evec_num are different");
  eig_index = eval_num;
  ZAM::close(reader);
}

void readEigen(VeltraWilsonRitz_t& header, ZAM::multi1d<ZAM::Real>& lambda,
               ZAM::multi1d<ZAM::LatticeFermion>& eigv, ZAM::Real& lambda_hi,
               const std::string& stem, int count, ZAM::ZAM_serialparallel_t serpar) {
  // limit starts at count and can only shrink, once the first file has shown how many pairs exist.
  // With count 0 or less the loop does not run and the outputs keep their values.
  int limit = count;
  for (int i = 0; i < count && i < limit; ++i) {
    const std::string file = indexedName(stem, i);
    const ReadingContext reading("file " + file);
    ZAM::XMLReader file_xml;
    ZAM::Real value;
    ZAM::LatticeFermion vec;
    int index = -1;
    readEigenPair(value, index, vec, file, serpar, file_xml);

    // Only the first file supplies the header and lambda_hi; those in later files are not compared
    // with it.
    if (i == 0) {
      try {
        read(file_xml, "/WilsonRitzEigen/InputParams", header);
      } catch (const std::string& e) {
        ZARIR::cerr << "Caught Exception reading header: " << e << std::endl;
        fatalCaughtInContext("Exiting");
      }
      try {
        ZAM::read(file_xml, "/WilsonRitzEigen/lambda_hi", lambda_hi);
      } catch (const std::string& e) {
        ZARIR::cerr << "Caught Exception reading lambda_hi: " << e << std::endl;
        fatalCaughtInContext("Exiting");
      }
      // The header reader has refused an Neig below 1.
      const int stored = header.ritz_params.Neig;
      // With count 10 and 4 stored, limit becomes 4, the loop ends after i = 3 and header Neig
      // stays 4. With count 3 and 10 stored, Neig becomes 3, so the header agrees with the arrays
      // returned.
      if (stored < count) {
        ZARIR::cout << "Requested " << count << " eigenpairs but only " << stored
                    << " were computed. Will only read " << stored << " pairs" << std::endl;
        limit = stored;
      } else {
        header.ritz_params.Neig = count;
      }
      // The arrays can be sized only now that limit is final, which is why the pair was first read
      // into value and vec.
      lambda.resize(limit);
      eigv.resize(limit);
    }

    // The number stored in the file must match its place in the set: the file with suffix _002
    // must hold pair 2, so a renamed or misplaced file ends the job.
    if (index != i) {
      ZARIR::cerr << "Error: index and eig_index dont match lo = " << i
                  << " eig_index = " << index << std::endl;
      fatalInContext("Exiting");
    }
    lambda[i] = value;
    eigv[i] = vec;
  }
}

void readEigenYont(ZAM::multi1d<ZAM::Real>& lambda, ZAM::multi1d<ZAM::LatticeFermion>& eigv,
                   ZAM::Real& lambda_hi, int count, const std::string& stem) {
  const std::string xml_file = stem + ".xml";
  ZARIR::cout << "Attempting to open " << xml_file << std::endl;
  {
    // The inner block limits this context to the XML file; the eigenvector files below each set
    // their own.
    const ReadingContext reading("file " + xml_file);
    try {
      ZAM::XMLReader doc(xml_file);
      ZAM::XMLReader top(doc, "/Eigenvalues");
      ZAM::read(top, "lambda_lo", lambda);
      ZAM::read(top, "lambda_hi", lambda_hi);
    } catch (const std::string& e) {
      fatalCaughtInContext("Caught exception : ", e);
    }
    // The match must be exact here, whereas readEigen accepts a count above or below the stored
    // number.
    if (count != lambda.size())
      fatalInContext("Mismatch in no of low eigenvalues. Neig = ", count, "but read ",
                     lambda.size());
  }
  // One eigenvector per eigenvalue read, so both arrays have the same size, equal to count after
  // the check above.
  eigv.resize(lambda.size());
  for (int i = 0; i < lambda.size(); ++i) {
    const std::string file = indexedName(stem, i);
    ZARIR::cout << "Attempting to open " << file << std::endl;
    const ReadingContext reading("file " + file);
    try {
      // Read straight into its place, as the size is already known. The position comes from the
      // file name alone; no stored pair number is compared here.
      readYontFerm(eigv[i], file);
    } catch (const std::string& e) {
      fatalCaughtInContext("Caught exception ", e);
    }
  }
}

}  // namespace Veltra
