// Lattice record files for data-parallel objects (contracts in zam_vornio.h):
// the layout callbacks and VORN_Layout handed to the record layer at every
// open, the opening and closing of ZAMFileWriter and ZAMFileReader, the site
// callbacks that copy whole sites between objects and the record layer, and
// the typed record writes and reads.
//
// Reading: the record's precision letter (D or F) chooses the word type the
// data are read in. When it is the object's own, the data go straight into
// the object; otherwise into a temporary of the other precision, converted
// into the object afterwards. Before any data move, the record info must
// describe exactly the object being read in that word type (VORN_check_-
// record_info; colours and spins are not compared, ILDG files state no
// spins), so that no record is ever read as the bytes of another kind.
#include "zam_vornio.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "vorn.h"
#include "zam_init.h"
#include "zam_layout.h"
#include "zam_params.h"
#include "zam_stdio.h"

namespace ZAM {

// ---- Layout callbacks ------------------------------------------------------------------

int get_node_number(const int coords[]) { return Layout::nodeNumberOf(coords); }
int get_node_index(const int coords[]) { return Layout::linearSiteIndexOf(coords); }
void get_coords(int coords[], int node, int index) { Layout::siteCoordsOf(node, index, coords); }
int get_sites_on_node(int /*node*/) { return Layout::sitesOnNode(); }

namespace {

// The lattice as the record layer sees it; `latsize` must outlive the open
// (the record layer copies it there).
VORN_Layout makeLayout(int latsize[Nd]) {
  const multi1d<int>& extents = Layout::lattSize();
  for (int mu = 0; mu < Nd; ++mu) latsize[mu] = extents[mu];
  VORN_Layout layout;
  layout.node_number = get_node_number;
  layout.node_index = get_node_index;
  layout.get_coords = get_coords;
  layout.num_sites = get_sites_on_node;
  layout.latsize = latsize;
  layout.latdim = Nd;
  layout.volume = static_cast<size_t>(Layout::vol());
  layout.sites_on_node = static_cast<size_t>(Layout::sitesOnNode());
  layout.this_node = Layout::nodeNumber();
  layout.number_of_nodes = Layout::numNodes();
  return layout;
}

// A record-layer string owned for one scope.
struct OwnedString {
  VORN_String* s = VORN_string_create();
  OwnedString() = default;
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;
  ~OwnedString() { VORN_string_destroy(s); }
  std::string text() {
    const char* p = s != nullptr ? VORN_string_ptr(s) : nullptr;
    return p != nullptr ? std::string(p) : std::string();
  }
};

struct RecordInfoDeleter {
  void operator()(VORN_RecordInfo* info) const { VORN_destroy_record_info(info); }
};
using OwnedRecordInfo = std::unique_ptr<VORN_RecordInfo, RecordInfoDeleter>;

// What one record holds: global-data flag, datatype, precision, bytes of one
// site of one element, element count, word size.
struct RecordShape {
  int globaldata;
  const char* datatype;
  const char* precision;
  size_t typesize;
  int datacount;
  int wordsize;
  size_t datumSize() const { return typesize * static_cast<size_t>(datacount); }
};

template <class W>
constexpr int wordSize() {
  static_assert(sizeof(W) == 4 || sizeof(W) == 8, "records hold 4- or 8-byte words");
  return static_cast<int>(sizeof(W));
}

// ---- Site callbacks --------------------------------------------------------------------------
// Lattice fields and one-value data: arg is a contiguous run of site
// values (a field's site array, indexed by linear site; an array's storage
// or a single value, indexed by element); count values from `index` on.
template <class T>
void ZAMSiteRunGet(char* buf, size_t index, int count, void* arg) {
  const T* run = static_cast<const T*>(arg);
  std::memcpy(buf, run + index, sizeof(T) * static_cast<size_t>(count));
}
template <class T>
void ZAMSiteRunPut(char* buf, size_t index, int count, void* arg) {
  T* run = static_cast<T*>(arg);
  std::memcpy(run + index, buf, sizeof(T) * static_cast<size_t>(count));
}

// Arrays of lattice fields: arg is the multi1d; the datum holds the site of
// each element in turn.
template <class T>
void ZAMOLatticeFactoryGetArray(char* buf, size_t linear, int /*count*/, void* arg) {
  const auto* a = static_cast<const multi1d<OLattice<T>>*>(arg);
  for (int i = 0; i < a->size(); ++i)
    std::memcpy(buf + static_cast<size_t>(i) * sizeof(T), &(*a)[i].elem(static_cast<int>(linear)),
                sizeof(T));
}
template <class T>
void ZAMOLatticeFactoryPutArray(char* buf, size_t linear, int /*count*/, void* arg) {
  auto* a = static_cast<multi1d<OLattice<T>>*>(arg);
  for (int i = 0; i < a->size(); ++i)
    std::memcpy(&(*a)[i].elem(static_cast<int>(linear)), buf + static_cast<size_t>(i) * sizeof(T),
                sizeof(T));
}

// The site values of an array of one-value containers, as one run.
template <class T>
T* scalarRun(multi1d<OScalar<T>>& a) {
  static_assert(sizeof(OScalar<T>) == sizeof(T), "a one-value container is its site value");
  return a.size() > 0 ? &a[0].elem() : nullptr;
}
template <class T>
const T* scalarRun(const multi1d<OScalar<T>>& a) {
  static_assert(sizeof(OScalar<T>) == sizeof(T), "a one-value container is its site value");
  return a.size() > 0 ? &a[0].elem() : nullptr;
}

// The lines that end the job for a record whose precision is neither D nor
// F: the reason, then the read failure.
std::string precisionRefusal(const char* precision, const std::string& path) {
  return std::string("ZAMFileReader::read - record precision \"") + precision +
         "\" is neither D nor F\nFailed to read data of file " + path;
}

}  // namespace

// ---- Access to the handles ----------------------------------------------------------------

namespace vornio_detail {

struct Access {
  static void writeRecord(ZAMFileWriter& w, XMLBufferWriter& record_xml, const RecordShape& shape,
                          DML_get_func get, const void* object);
  static VORN_Reader* reader(ZAMFileReader& r) { return r.vorn_reader; }
  static void setPrecision(ZAMFileReader& r, char p) { r.record_precision = p; }
  static void readInfo(ZAMFileReader& r, OwnedString& record_xml, VORN_RecordInfo& info);
  static void readData(ZAMFileReader& r, const RecordShape& shape, DML_put_func put, void* object);
};

void Access::writeRecord(ZAMFileWriter& w, XMLBufferWriter& record_xml, const RecordShape& shape,
                         DML_get_func get, const void* object) {
  if (w.vorn_writer == nullptr) {
    ZARIR::cerr << "ZAMFileWriter: error in write" << std::endl;
    w.iostate = ZAM_badbit;
    return;
  }
  OwnedRecordInfo info(VORN_create_record_info(shape.globaldata, shape.datatype, shape.precision,
                                               Nc, Ns, static_cast<int>(shape.typesize),
                                               shape.datacount));
  OwnedString xml;
  if (info == nullptr || xml.s == nullptr) {
    fatalLocal("ZAMFileWriter::write - error in creating XML string");
  }
  // Only the primary node's record XML reaches the file.
  if (Layout::primaryNode()) VORN_string_set(xml.s, record_xml.str().c_str());
  int status = VORN_write(w.vorn_writer, info.get(), xml.s, get, shape.datumSize(), shape.wordsize,
                          const_cast<void*>(object));
  if (status != 0) {
    ZARIR::cerr << "ZAMFileWriter: error in write" << std::endl;
    w.iostate = ZAM_badbit;
  }
}

void Access::readInfo(ZAMFileReader& r, OwnedString& record_xml, VORN_RecordInfo& info) {
  int status = -1;
  if (r.vorn_reader != nullptr && record_xml.s != nullptr)
    status = VORN_read_record_info(r.vorn_reader, &info, record_xml.s);
  if (status != 0) {
    fatal("Failed to read the Record Info of file ", r.path_);
  }
}

void Access::readData(ZAMFileReader& r, const RecordShape& shape, DML_put_func put, void* object) {
  // Colours and spins 0: not compared.
  OwnedRecordInfo expected(VORN_create_record_info(
      shape.globaldata, shape.datatype, shape.precision, 0, 0, static_cast<int>(shape.typesize),
      shape.datacount));
  if (expected == nullptr) fatalLocal("Failed to read data of file ", r.path_);
  // The record layer agrees the status over all nodes.
  int status = VORN_check_record_info(r.vorn_reader, expected.get());
  if (status == 0)
    status = VORN_read_record_data(r.vorn_reader, put, shape.datumSize(), shape.wordsize, object);
  if (status != 0) fatal("Failed to read data of file ", r.path_);
  ZARIR::cout << "VORN_read_finished" << std::endl;
}

}  // namespace vornio_detail

using vornio_detail::Access;

// ---- ZAMFileWriter -------------------------------------------------------------------------

ZAMFileWriter::ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path,
                             ZAM_volfmt_t volfmt, ZAM_serialparallel_t serpar) {
  open(file_xml, path, volfmt, serpar, ZAM_TRUNCATE, std::string());
}
ZAMFileWriter::ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path,
                             ZAM_volfmt_t volfmt, ZAM_serialparallel_t serpar,
                             ZAM_filemode_t mode) {
  open(file_xml, path, volfmt, serpar, mode, std::string());
}
ZAMFileWriter::ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path,
                             ZAM_volfmt_t volfmt, ZAM_serialparallel_t serpar,
                             const std::string& lfn) {
  open(file_xml, path, volfmt, serpar, ZAM_TRUNCATE, lfn);
}
ZAMFileWriter::ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path,
                             ZAM_volfmt_t volfmt, ZAM_serialparallel_t serpar,
                             ZAM_filemode_t mode, const std::string& lfn) {
  open(file_xml, path, volfmt, serpar, mode, lfn);
}

ZAMFileWriter::~ZAMFileWriter() { close(); }

void ZAMFileWriter::open(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                         ZAM_serialparallel_t serpar) {
  open(file_xml, path, volfmt, serpar, ZAM_TRUNCATE, std::string());
}
void ZAMFileWriter::open(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                         ZAM_serialparallel_t serpar, const std::string& lfn) {
  open(file_xml, path, volfmt, serpar, ZAM_TRUNCATE, lfn);
}

void ZAMFileWriter::open(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                         ZAM_serialparallel_t /*serpar*/, ZAM_filemode_t mode,
                         const std::string& lfn) {
  // A writer opened again lets go of its previous file first.
  close();
  int latsize[Nd];
  VORN_Layout layout = makeLayout(latsize);

  OwnedString xml;
  if (xml.s == nullptr) fatalLocal("ZAMFileWriter - error in creating VORN string");
  iostate = ZAM_goodbit;
  VORN_string_set(xml.s, file_xml.str().c_str());

  const int v = static_cast<int>(volfmt);
  if (v != ZAM_SINGLEFILE && v != ZAM_MULTIFILE && v != ZAM_PARTFILE) {
    fatal("Unknown value for zam_volfmt ", v);
  }
  const int m = static_cast<int>(mode);
  if (m != ZAM_CREATE && m != ZAM_TRUNCATE && m != ZAM_APPEND) {
    fatal("Unknown value for zam_mode ", m);
  }
  // Appending would put a second file header into the file, after which no
  // reader finds the records: refused before any file is touched.
  if (m == ZAM_APPEND) {
    fatal("ZAMFileWriter: append mode is not supported for lattice record files: ", path);
  }

  OwnedString name;
  VORN_WriteOptions options;
  options.serpar = VORN_SERIAL;
  options.mode = m;
  options.ildgstyle = 1;
  options.ildgLFN = nullptr;
  if (!lfn.empty()) {
    if (name.s == nullptr) fatalLocal("ZAMFileWriter - error in creating VORN string");
    VORN_string_set(name.s, lfn.c_str());
    options.ildgLFN = name.s;
  }

  // A refused open is refused on every node; the record layer has put the
  // reason on the error stream of the node that met it.
  vorn_writer = VORN_open_write(xml.s, path.c_str(), v, &layout, &options);
  if (vorn_writer == nullptr) {
    iostate = ZAM_badbit;
    fatal("ZAMFileWriter: failed to open file ", path);
  }
  iostate = ZAM_goodbit;
  file_open = true;
}

void ZAMFileWriter::close() {
  if (file_open) {
    VORN_close_write(vorn_writer);
    vorn_writer = nullptr;
  }
  iostate = ZAM_badbit;
  file_open = false;
}

namespace {

template <class T>
RecordShape latticeShape() {
  typedef typename WordType<T>::Type_t W;
  return RecordShape{VORN_FIELD, VORNStringTraits<OLattice<T>>::tname,
                     VORNStringTraits<W>::tprec, sizeof(T), 1, wordSize<W>()};
}

template <class T>
void writeLattice(ZAMFileWriter& w, XMLBufferWriter& xml, const OLattice<T>& f) {
  Access::writeRecord(w, xml, latticeShape<T>(), ZAMSiteRunGet<T>, f.getF());
}

template <class T>
RecordShape arrayShape(int length) {
  typedef typename WordType<T>::Type_t W;
  return RecordShape{VORN_FIELD, VORNStringTraits<multi1d<OLattice<T>>>::tname,
                     VORNStringTraits<W>::tprec, sizeof(T), length, wordSize<W>()};
}

template <class T>
RecordShape scalarShape(int count) {
  typedef typename WordType<T>::Type_t W;
  return RecordShape{VORN_GLOBAL, VORNStringTraits<OScalar<T>>::tname,
                     VORNStringTraits<W>::tprec, sizeof(T), count, wordSize<W>()};
}

template <class T>
void writeScalars(ZAMFileWriter& w, XMLBufferWriter& xml, const multi1d<OScalar<T>>& v) {
  Access::writeRecord(w, xml, scalarShape<T>(v.size()), ZAMSiteRunGet<T>, scalarRun(v));
}

}  // namespace

void ZAMFileWriter::write(XMLBufferWriter& xml, const LatticePropagator& q) {
  writeLattice(*this, xml, q);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const LatticePropagatorF& q) {
  writeLattice(*this, xml, q);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const LatticeFermion& psi) {
  writeLattice(*this, xml, psi);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const LatticeFermionF& psi) {
  writeLattice(*this, xml, psi);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const LatticeStaggeredPropagator& q) {
  writeLattice(*this, xml, q);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const LatticeStaggeredPropagatorF& q) {
  writeLattice(*this, xml, q);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const multi1d<LatticeColorMatrix>& u) {
  typedef LatticeColorMatrix::Subtype_t T;
  Access::writeRecord(*this, xml, arrayShape<T>(u.size()), ZAMOLatticeFactoryGetArray<T>, &u);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const multi1d<LatticeColorMatrixF>& u) {
  typedef LatticeColorMatrixF::Subtype_t T;
  Access::writeRecord(*this, xml, arrayShape<T>(u.size()), ZAMOLatticeFactoryGetArray<T>, &u);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const multi1d<Real>& v) {
  writeScalars(*this, xml, v);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const multi1d<Complex>& v) {
  writeScalars(*this, xml, v);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const multi1d<Propagator>& v) {
  writeScalars(*this, xml, v);
}
void ZAMFileWriter::write(XMLBufferWriter& xml, const Propagator& v) {
  typedef Propagator::Subtype_t T;
  Access::writeRecord(*this, xml, scalarShape<T>(1), ZAMSiteRunGet<T>, &v.elem());
}

// ---- ZAMFileReader -------------------------------------------------------------------------

ZAMFileReader::ZAMFileReader(XMLReader& file_xml, const std::string& path,
                             ZAM_serialparallel_t serpar) {
  open(file_xml, path, serpar);
}

ZAMFileReader::~ZAMFileReader() { close(); }

void ZAMFileReader::open(XMLReader& file_xml, const std::string& path,
                         ZAM_serialparallel_t /*serpar*/) {
  close();
  int latsize[Nd];
  VORN_Layout layout = makeLayout(latsize);
  OwnedString xml;
  if (xml.s == nullptr) fatalLocal("ZAMFileReader - error in creating VORN string");
  // As for the writer: every node gets no reader, and the reason (a missing
  // file, other lattice extents, a site list of another layout) is already
  // on the error stream of the node that found it.
  path_ = path;
  vorn_reader = VORN_open_read(xml.s, path.c_str(), &layout, nullptr);
  if (vorn_reader == nullptr) {
    iostate = ZAM_badbit;
    fatal("ZAMFileReader: failed to open file ", path);
  }
  iostate = ZAM_goodbit;
  // Open before the XML is parsed, so that a parse failure still leaves the
  // file to be closed.
  file_open = true;
  std::istringstream is;
  if (Layout::primaryNode()) is.str(xml.text());
  file_xml.open(is);
}

void ZAMFileReader::close() {
  if (file_open) {
    VORN_close_read(vorn_reader);
    vorn_reader = nullptr;
  }
  iostate = ZAM_badbit;
  file_open = false;
}

namespace {

// Opens record_xml on the record's user XML (parsed on the primary node).
void openRecordXML(XMLReader& record_xml, OwnedString& text) {
  std::istringstream is;
  if (Layout::primaryNode()) is.str(text.text());
  record_xml.open(is);
}

// The record's precision letter, announced and kept by the reader.
char precisionLetter(ZAMFileReader& r, VORN_RecordInfo& info) {
  const char* p = VORN_get_precision(&info);
  const char letter = p != nullptr ? p[0] : '\0';
  Access::setPrecision(r, letter);
  if (letter == 'D')
    ZARIR::cout << "Reading Double Precision" << std::endl;
  else if (letter == 'F')
    ZARIR::cout << "Single Precision Read" << std::endl;
  return letter;
}

// The data of the record into a field, an array of fields or an array of
// scalars of site type T, read in site type TW (the same site in the
// record's word type).
template <class TW, class T>
void readAs(ZAMFileReader& r, OLattice<T>& f) {
  if constexpr (std::is_same<TW, T>::value) {
    Access::readData(r, latticeShape<T>(), ZAMSiteRunPut<T>, f.getF());
  } else {
    OLattice<TW> tmp;
    Access::readData(r, latticeShape<TW>(), ZAMSiteRunPut<TW>, tmp.getF());
    f = tmp;
  }
}

template <class TW, class T>
void readAs(ZAMFileReader& r, multi1d<OLattice<T>>& u) {
  if constexpr (std::is_same<TW, T>::value) {
    Access::readData(r, arrayShape<T>(u.size()), ZAMOLatticeFactoryPutArray<T>, &u);
  } else {
    multi1d<OLattice<TW>> tmp(u.size());
    Access::readData(r, arrayShape<TW>(u.size()), ZAMOLatticeFactoryPutArray<TW>, &tmp);
    for (int i = 0; i < u.size(); ++i) u[i] = tmp[i];
  }
}

template <class TW, class T>
void readAs(ZAMFileReader& r, multi1d<OScalar<T>>& v) {
  if constexpr (std::is_same<TW, T>::value) {
    Access::readData(r, scalarShape<T>(v.size()), ZAMSiteRunPut<T>, scalarRun(v));
  } else {
    multi1d<OScalar<TW>> tmp(v.size());
    Access::readData(r, scalarShape<TW>(v.size()), ZAMSiteRunPut<TW>, scalarRun(tmp));
    for (int i = 0; i < v.size(); ++i) v[i] = tmp[i];
  }
}

// One record into `object`: its info, then its data in the precision the
// record states (TD for 'D', TF for 'F'; any other is refused), then its
// record XML.
template <class TD, class TF, class Object>
void readRecord(ZAMFileReader& r, XMLReader& record_xml, Object& object) {
  OwnedString xml;
  VORN_RecordInfo info;
  Access::readInfo(r, xml, info);
  const char letter = precisionLetter(r, info);
  if (letter == 'D')
    readAs<TD>(r, object);
  else if (letter == 'F')
    readAs<TF>(r, object);
  else
    fatal(precisionRefusal(VORN_get_precision(&info), r.path()));
  openRecordXML(record_xml, xml);
}

}  // namespace

void ZAMFileReader::read(XMLReader& xml, LatticePropagator& q) {
  readRecord<site::Propagator<double>, site::Propagator<float>>(*this, xml, q);
}
void ZAMFileReader::read(XMLReader& xml, LatticePropagatorF& q) {
  readRecord<site::Propagator<double>, site::Propagator<float>>(*this, xml, q);
}
void ZAMFileReader::read(XMLReader& xml, LatticeFermion& psi) {
  readRecord<site::Fermion<double>, site::Fermion<float>>(*this, xml, psi);
}
void ZAMFileReader::read(XMLReader& xml, LatticeFermionF& psi) {
  readRecord<site::Fermion<double>, site::Fermion<float>>(*this, xml, psi);
}
void ZAMFileReader::read(XMLReader& xml, multi1d<Real>& v) {
  readRecord<site::Real<double>, site::Real<float>>(*this, xml, v);
}
void ZAMFileReader::read(XMLReader& xml, multi1d<LatticeColorMatrix>& u) {
  readRecord<site::ColorMatrix<double>, site::ColorMatrix<float>>(*this, xml, u);
}
void ZAMFileReader::read(XMLReader& xml, multi1d<LatticeColorMatrixF>& u) {
  readRecord<site::ColorMatrix<double>, site::ColorMatrix<float>>(*this, xml, u);
}

}  // namespace ZAM
