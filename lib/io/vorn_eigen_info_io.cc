// EigenInfo lattice record files (see vorn_eigen_info_io.h). The eigenvalue
// count travels in the record XML of the first record, so the reader sizes
// its arrays from it before it reads them.
#include "io/vorn_eigen_info_io.h"

#include <ostream>
#include <sstream>

#include "core/caught_error.h"
#include "core/param_record.h"
#include "io/vorn_record_file.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"

namespace Veltra {

void writeEigenInfo(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                    const EigenInfo& info, const std::string& file, ZAM::ZAM_volfmt_t volfmt,
                    ZAM::ZAM_serialparallel_t serpar) {
  const int n_vec = info.getEvalues().size();
  // The reader takes n_vec eigenvector records: any other number would
  // give a file that cannot be read back.
  if (info.getEvectors().size() != n_vec) {
    std::ostringstream os;
    os << "VORNWriteEigenInfo: the object holds " << n_vec << " eigenvalues but "
       << info.getEvectors().size() << " eigenvectors; a file of it could not be read back"
       << std::endl;
    throw os.str();
  }
  ZAM::multi1d<ZAM::Real> largest(1);
  largest[0] = info.getLargest();

  RecordFileWriter out(file_xml, file, volfmt, serpar);
  ZAM::XMLBufferWriter count_xml;
  ZAM::push(count_xml, "NumElem");
  ZAM::write(count_xml, "n_vec", n_vec);
  ZAM::pop(count_xml);
  out.record(count_xml, largest);
  out.record(record_xml, info.getEvalues());
  for (int i = 0; i < info.getEvectors().size(); ++i) {
    ZAM::XMLBufferWriter dummy_xml;
    ZAM::push(dummy_xml, "dummy_record_xml");
    ZAM::pop(dummy_xml);
    out.record(dummy_xml, info.getEvectors()[i]);
  }
  out.close();
}

void readEigenInfo(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, const std::string& file,
                   ZAM::ZAM_serialparallel_t serpar, const std::function<EigenInfo&()>& target) {
  const ReadingContext reading("file " + file);
  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  EigenInfo& info = target();

  ZAM::multi1d<ZAM::Real> largest(1);
  ZAM::XMLReader count_xml;
  ZAM::read(reader, count_xml, largest);
  int n_vec = 0;
  try {
    ZAM::read(count_xml, "/NumElem/n_vec", n_vec);
  } catch (const std::string& e) {
    fatalCaughtInContext("Caught Exception while reading XML: ", e);
  }
  // The count sizes the arrays below: a negative one is refused here.
  if (n_vec < 0)
    ZAM::fatal("VORNReadEigenInfo: n_vec = ", n_vec, " in file ", file, " is negative");
  info.getLargest() = largest[0];

  ZAM::multi1d<ZAM::Real> evalues(n_vec);
  ZAM::read(reader, record_xml, evalues);
  ZARIR::cout << "Read " << n_vec << "Evals " << std::endl;
  for (int i = 0; i < n_vec; ++i) ZARIR::cout << "Eval[" << i << "] = " << evalues[i] << std::endl;
  info.getEvalues() = evalues;

  info.getEvectors().resize(n_vec);
  ZAM::LatticeFermion evector;
  for (int i = 0; i < n_vec; ++i) {
    ZAM::XMLReader evector_xml;
    ZAM::read(reader, evector_xml, evector);
    info.getEvectors()[i] = evector;
  }
  ZAM::close(reader);
}

}  // namespace Veltra
