// Lattice record files for data-parallel objects: ZAMFileWriter creates a
// file (a file XML document, then any number of records, each a record XML
// document and one object) and ZAMFileReader reads one back, record by
// record. The record layer (vorn.h) does the file work; this layer describes
// the lattice to it, moves whole sites between the objects and the record
// layer, and converts between single and double precision on reading.
//
// Every operation is collective: every node calls it, in the same order.
// Messages go through ZARIR::cout and ZARIR::cerr (primary node only); the
// record layer prints its own lines on the standard error stream of the node
// that meets a condition, so the reason of a failure stands beside the fatal
// line of this layer. "Fatal" below ends the whole job through ZAM::fatal
// with status 1, the primary node writing the line; a text or record info
// that this node cannot allocate ends it through fatalLocal.
//
// ZAMFileWriter
//   open(file_xml, path, volfmt, serpar[, mode][, lfn]) and the matching
//     constructors (mode 1 and an empty name when left out; there is no
//     open(file_xml, path, volfmt, serpar, mode), only its constructor):
//     creates the file or files of the volume format (a job of one node
//     always writes one single file) and writes the file XML (the primary
//     node's str() of file_xml). serpar is accepted and ignored (files are
//     always written serially). A volume format other than 0, 1, 2 prints
//     "Unknown value for zam_volfmt <v>", a file mode other than 0, 1, 2
//     "Unknown value for zam_mode <m>", and the append mode 2 is refused
//     ("ZAMFileWriter: append mode is not supported for lattice record
//     files: <path>"): each is fatal before any file is touched. A file
//     that cannot be created is fatal with "ZAMFileWriter: failed to open
//     file <path>". Opening a writer that is open closes its file first.
//     Gauge fields (four colour-matrix fields) written while no other record
//     came before also carry the ILDG records, with lfn as their logical
//     file name when it is not empty.
//   write(record_xml, object): appends one record. A refusal of the record
//     layer prints "ZAMFileWriter: error in write" and leaves the writer
//     open and bad (a failing file write ends the job inside the record
//     layer). The objects and their records (datatype, precision, bytes per
//     site of one element, element count):
//       LatticePropagator[F]          "Lattice"  D/F 2304/1152  1
//       LatticeFermion[F]             "Lattice"  D/F  192/96    1
//       LatticeStaggeredPropagator[F] "Lattice"  D/F  144/72    1
//       multi1d<LatticeColorMatrix>   "ZAM_D3_ColorMatrix" D 144  length
//       multi1d<LatticeColorMatrixF>  "ZAM_F3_ColorMatrix" F  72  length
//       multi1d<Real>, multi1d<Complex>, multi1d<Propagator>, Propagator
//                                     "Scalar"   D   8/16/2304/2304
//                                                    length (1 for one value)
//     One-value records are global data, written by the primary node.
//   close(): closes the files if open; afterwards the writer is not open and
//     bad. Closing twice closes once. The destructor closes.
//   bad(), clear(state), is_open().
//
// ZAMFileReader
//   open(file_xml, path, serpar) and the matching constructor: opens a file
//     of any volume format (found from the file itself), or an ILDG lattice
//     file written elsewhere, and opens file_xml on its file XML. A file that
//     cannot be opened, or does not fit this lattice and layout, is fatal
//     with "ZAMFileReader: failed to open file <path>".
//     Opening a reader that is open closes its file first. A file XML that
//     cannot be parsed throws (XMLReader::open) with the file left open.
//   read(record_xml, object): reads the next record into object, which must
//     already have its shape (arrays their length), and opens record_xml on
//     the record's XML. Objects: LatticePropagator[F], LatticeFermion[F],
//     multi1d<Real>, multi1d<LatticeColorMatrix>, multi1d<LatticeColorMatrixF>.
//     A record stored in double ("Reading Double Precision") or single
//     precision ("Single Precision Read") is read into either precision of
//     its own kind of object, converted word by word; then
//     "VORN_read_finished". A record of another kind (datatype, global or
//     field data, bytes per element, element count) or of another precision
//     than D and F is refused, with the record layer's line naming the
//     mismatch; a record whose data cannot be read or whose checksum is
//     wrong fails in the record layer. Both are fatal with "Failed to read
//     data of file PATH" (a refused precision with the line
//     "ZAMFileReader::read - record precision "<p>" is neither D nor F"
//     before it). A record info that cannot be read is fatal with "Failed
//     to read the Record Info of file PATH". A
//     record XML that cannot be parsed throws on every node (the exception
//     of XMLReader::open), after the data were read.
//   close(), bad(), clear(state), is_open() as for the writer; eof() is
//     always false; recordPrecision() the precision letter of the last
//     record read.
//
// Free forms: write(writer, record_xml, object), read(reader, record_xml,
// object), close(file), is_open(file).
//
// Layout callbacks handed to the record layer (coordinates: 4 ints,
// direction 0 first): get_node_number and get_node_index of a site,
// get_coords of (node, on-node index), get_sites_on_node (every node holds
// Layout::sitesOnNode() sites).
#ifndef ZAM_VORNIO_H
#define ZAM_VORNIO_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

struct VORN_Reader;
struct VORN_Writer;

namespace ZAM {

enum ZAM_iostate_t { ZAM_goodbit = 0x0000, ZAM_badbit = 0x0100 };
// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum ZAM_volfmt_t : int { ZAM_SINGLEFILE = 0, ZAM_MULTIFILE = 1, ZAM_PARTFILE = 2 };
enum ZAM_serialparallel_t : int { ZAM_SERIAL = 0, ZAM_PARALLEL = 1 };
enum ZAM_filemode_t : int { ZAM_CREATE = 0, ZAM_TRUNCATE = 1, ZAM_APPEND = 2 };

int get_node_number(const int coords[]);
int get_node_index(const int coords[]);
void get_coords(int coords[], int node, int index);
int get_sites_on_node(int node);

// The record strings of an object type (tname) and of a word type (tprec).
template <class T>
struct VORNStringTraits;
template <class T>
struct VORNStringTraits<OLattice<T>> {
  static constexpr const char* tname = "Lattice";
};
template <class T>
struct VORNStringTraits<OScalar<T>> {
  static constexpr const char* tname = "Scalar";
};
template <class T>
struct VORNStringTraits<multi1d<OScalar<T>>> {
  static constexpr const char* tname = "Scalar";
};
template <>
struct VORNStringTraits<multi1d<LatticeColorMatrixD3>> {
  static constexpr const char* tname = "ZAM_D3_ColorMatrix";
};
template <>
struct VORNStringTraits<multi1d<LatticeColorMatrixF3>> {
  static constexpr const char* tname = "ZAM_F3_ColorMatrix";
};
template <>
struct VORNStringTraits<double> {
  static constexpr const char* tprec = "D";
};
template <>
struct VORNStringTraits<float> {
  static constexpr const char* tprec = "F";
};
template <>
struct VORNStringTraits<int> {
  static constexpr const char* tprec = "I";
};

namespace vornio_detail {
struct Access;
}

class ZAMFileWriter {
 public:
  ZAMFileWriter() = default;
  ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar);
  ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar, ZAM_filemode_t mode);
  ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar, const std::string& lfn);
  ZAMFileWriter(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
                ZAM_serialparallel_t serpar, ZAM_filemode_t mode, const std::string& lfn);
  ~ZAMFileWriter();
  ZAMFileWriter(const ZAMFileWriter&) = delete;
  ZAMFileWriter& operator=(const ZAMFileWriter&) = delete;

  void open(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
            ZAM_serialparallel_t serpar);
  void open(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
            ZAM_serialparallel_t serpar, const std::string& lfn);
  void open(XMLBufferWriter& file_xml, const std::string& path, ZAM_volfmt_t volfmt,
            ZAM_serialparallel_t serpar, ZAM_filemode_t mode, const std::string& lfn);
  void close();
  bool is_open() const { return file_open; }
  bool bad() const { return iostate != ZAM_goodbit; }
  void clear(ZAM_iostate_t state = ZAM_goodbit) { iostate = state; }

  void write(XMLBufferWriter& record_xml, const LatticePropagator& q);
  void write(XMLBufferWriter& record_xml, const LatticePropagatorF& q);
  void write(XMLBufferWriter& record_xml, const LatticeFermion& psi);
  void write(XMLBufferWriter& record_xml, const LatticeFermionF& psi);
  void write(XMLBufferWriter& record_xml, const LatticeStaggeredPropagator& q);
  void write(XMLBufferWriter& record_xml, const LatticeStaggeredPropagatorF& q);
  void write(XMLBufferWriter& record_xml, const multi1d<LatticeColorMatrix>& u);
  void write(XMLBufferWriter& record_xml, const multi1d<LatticeColorMatrixF>& u);
  void write(XMLBufferWriter& record_xml, const multi1d<Real>& v);
  void write(XMLBufferWriter& record_xml, const multi1d<Complex>& v);
  void write(XMLBufferWriter& record_xml, const multi1d<Propagator>& v);
  void write(XMLBufferWriter& record_xml, const Propagator& v);

 private:
  friend struct vornio_detail::Access;
  ZAM_iostate_t iostate = ZAM_goodbit;
  bool file_open = false;
  VORN_Writer* vorn_writer = nullptr;
};

class ZAMFileReader {
 public:
  ZAMFileReader() = default;
  ZAMFileReader(XMLReader& file_xml, const std::string& path, ZAM_serialparallel_t serpar);
  ~ZAMFileReader();
  ZAMFileReader(const ZAMFileReader&) = delete;
  ZAMFileReader& operator=(const ZAMFileReader&) = delete;

  void open(XMLReader& file_xml, const std::string& path, ZAM_serialparallel_t serpar);
  void close();
  bool is_open() const { return file_open; }
  bool eof() const { return false; }
  bool bad() const { return iostate != ZAM_goodbit; }
  void clear(ZAM_iostate_t state = ZAM_goodbit) { iostate = state; }
  // The path of the file opened last.
  const std::string& path() const { return path_; }
  // The precision letter of the last record read ('D' or 'F'; '\0' before
  // the first), the same on every node.
  char recordPrecision() const { return record_precision; }

  void read(XMLReader& record_xml, LatticePropagator& q);
  void read(XMLReader& record_xml, LatticePropagatorF& q);
  void read(XMLReader& record_xml, LatticeFermion& psi);
  void read(XMLReader& record_xml, LatticeFermionF& psi);
  void read(XMLReader& record_xml, multi1d<Real>& v);
  void read(XMLReader& record_xml, multi1d<LatticeColorMatrix>& u);
  void read(XMLReader& record_xml, multi1d<LatticeColorMatrixF>& u);

 private:
  friend struct vornio_detail::Access;
  ZAM_iostate_t iostate = ZAM_goodbit;
  bool file_open = false;
  char record_precision = '\0';
  VORN_Reader* vorn_reader = nullptr;
  std::string path_;  // for the messages of failed reads
};

template <class T>
inline void write(ZAMFileWriter& w, XMLBufferWriter& record_xml, const T& object) {
  w.write(record_xml, object);
}
template <class T>
inline void read(ZAMFileReader& r, XMLReader& record_xml, T& object) {
  r.read(record_xml, object);
}
inline void close(ZAMFileWriter& w) { w.close(); }
inline void close(ZAMFileReader& r) { r.close(); }
inline bool is_open(ZAMFileWriter& w) { return w.is_open(); }
inline bool is_open(ZAMFileReader& r) { return r.is_open(); }

}  // namespace ZAM

#endif
