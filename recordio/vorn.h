// VORN: the reader and writer of lattice record files. A file is a run of
// LIME records (lime.h) in this order:
//   file header message   "trelvo-private-file-xml" (MB), "trelvo-sitelist"
//                         (multifile and partfile only), "trelvo-file-xml" (ME)
//   one message per record "trelvo-private-record-xml" (MB), "trelvo-record-xml",
//                         ["ildg-format", ["ildg-data-lfn"]], "ildg-binary-data"
//                         or "trelvo-binary-data", "trelvo-checksum" (ME)
// Every other volume file of a multifile or partfile set holds a
// "trelvo-sitelist" message and one data message per field record. Text
// records hold their text and one NUL. Field data: one datum per site, in
// the file's site order (dml.h), every word big-endian. The XML texts are
// those of vorn_info.h; volume file names "%s.vol%04d" (vorn_util.h).
//
// All operations are collective: every node calls them in the same order.
// Node 0, the master I/O node, reads and writes every XML and checksum
// record and broadcasts what it reads; binary data are read or written by
// every node that holds a file, the data-movement layer bringing each site
// to or from the node that holds it. The caller describes its lattice with
// a VORN_Layout (four callbacks and six numbers), copied at every open.
//
// Statuses are those of vorn_info.h; every node returns the same status.
// Messages go to the standard error stream of the node that meets the
// condition (recordio_report.h), flushed, and begin "<routine>(<node>): ";
// those about a file name it (" (file PATH)" after the text): a reader the
// path it was opened with, since its checks (file and record info,
// checksums) concern the whole file set; a writer the file it writes, else
// that path. The record level below names the volume file it reads.
// A failed write or a failed transfer between nodes, and a byte count that
// differs from the record's, end the job with status 1 after the message:
// a record file is never left looking whole.
// Files are written serially; the parallel mode of the options is accepted
// and written the same way.
#ifndef VELTRA_VORN_H
#define VELTRA_VORN_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "dml.h"
#include "lrl.h"
#include "vorn_info.h"
#include "vorn_util.h"

enum {
  VORN_SINGLEFILE = DML_SINGLEFILE,
  VORN_MULTIFILE = DML_MULTIFILE,
  VORN_PARTFILE = DML_PARTFILE
};
enum { VORN_SERIAL = DML_SERIAL, VORN_PARALLEL = DML_PARALLEL };
enum { VORN_FIELD = 0, VORN_GLOBAL = 1 };             // the globaldata flag of a record
enum { VORN_TRELVOFORMAT = 1, VORN_ILDGFORMAT = 2 };  // read formats

// The lattice as the caller sees it; see DML_Layout for each field. The
// extents are copied at open.
struct VORN_Layout {
  DML_node_number_func node_number;
  DML_node_index_func node_index;
  DML_coords_func get_coords;
  DML_sites_func num_sites;
  int* latsize;
  int latdim;
  size_t volume;
  size_t sites_on_node;
  int this_node;
  int number_of_nodes;
};

struct VORN_ReadOptions {
  int serpar;  // VORN_SERIAL or VORN_PARALLEL
  int volfmt;  // -1 when not known: found from the file
};

struct VORN_WriteOptions {
  int serpar;            // VORN_SERIAL or VORN_PARALLEL
  int mode;              // 0 or 1: create or truncate; 2 (append) is refused
  int ildgstyle;         // 1: gauge fields also carry the ILDG records
  VORN_String* ildgLFN;  // logical file name of ILDG records, or null
};

struct VORN_Reader {
  LRL_InFile* lrl_file_in;  // this node's file, or null
  int volfmt;               // -1 until known
  int serpar;
  int format;          // VORN_TRELVOFORMAT or VORN_ILDGFORMAT (master only)
  int ildgstyle;       // 1 once an "ildg-format" record was met (master only)
  int ildg_precision;  // 32 or 64 for an ILDG file (master only)
  DML_Layout* layout;  // own copy, extents included
  DML_SiteList* sites;
  int read_state;           // 0..4, see VORN_read_record_info
  VORN_String* xml_record;  // user record XML of the current record
  VORN_String* ildgLFN;     // ILDG logical file name of the current record
  VORN_RecordInfo record_info;
  DML_Checksum last_checksum;
  LRL_InRecord* record;             // record opened by VORN_read_record_type, or null
  DML_RecordReader* dml_record_in;  // site-by-site reading, or null
  char* file_name;  // the path opened, for messages
};

struct VORN_Writer {
  LRL_OutFile* lrl_file_out;  // this node's file, or null
  int volfmt;
  int serpar;
  int ildgstyle;         // can only go from 1 to 0
  VORN_String* ildgLFN;  // own copy, or null
  DML_Layout* layout;
  DML_SiteList* sites;
  DML_Checksum last_checksum;
  char* file_name;                   // this node's file, else the path opened; for messages
  LRL_OutRecord* record;             // data record of site-by-site writing
  DML_RecordWriter* dml_record_out;  // site-by-site writing, or null
  size_t record_datum_size;          // datum size of the site-by-site record
};

// ---- Reading ----------------------------------------------------------------------------
// Opens a lattice record file of any volume format (or an ILDG lattice
// file) on all nodes; options may be null (serial, format from the file).
// On success file_xml holds the user file XML on every node. Null on every
// node when the file cannot be opened or read, does not describe this
// lattice, or its site lists do not conform to this layout (each failing
// node prints why).
VORN_Reader* VORN_open_read(VORN_String* file_xml, const char* path, VORN_Layout* layout,
                            VORN_ReadOptions* options);
// Reads the next record's private record info and user record XML (either
// may be null) and looks for its ILDG records. Steps out of order repeat
// the current record's texts. VORN_END_OF_FILE after the last record.
int VORN_read_record_info(VORN_Reader* r, VORN_RecordInfo* info, VORN_String* record_xml);
// Refuses (VORN_ERR_RECORD_INFO, with the line of VORN_compare_record_info
// on the master) a current record whose globaldata flag, datatype,
// precision, colors, spins, typesize or datacount differ from those the
// expected info holds. Call it between VORN_read_record_info and
// VORN_read_record_data.
int VORN_check_record_info(VORN_Reader* r, const VORN_RecordInfo* expected);
// Reads the current record's data through put (called on the node holding
// each site with its on-node index and the record's datacount; for global
// data with index 0 on every node, or only on the master when the
// broadcast is suppressed), then its checksum record, and compares the
// checksum of the data with it. The datum size must be typesize x
// datacount and the word size that of the record's precision ("D" 8,
// "F" and "I" 4). Statuses: VORN_ERR_READ_STATE (not after the record
// info), VORN_ERR_READ_SIZE, VORN_ERR_RECORD_INFO, VORN_END_OF_FILE,
// VORN_ERR_READ_OPEN, VORN_ERR_CHECKSUM, VORN_ERR_CHECKSUM_MISSING.
int VORN_read_record_data(VORN_Reader* r, DML_put_func put, size_t datum_size, int word_size,
                          void* arg);
// Steps 2 and 3 of VORN_read_record_data: opens the data record and reads
// it; this node's bytes and checksum share in *nbytes and *checksum.
int VORN_read_field(VORN_Reader* r, DML_put_func put, int count, size_t datum_size, int word_size,
                    void* arg, uint64_t* nbytes, DML_Checksum* checksum);
// Closes this node's file and frees the reader: 0 (also for null) or
// VORN_ERR_FILE_CLOSE (freed as well: the file handle is gone either way).
int VORN_close_read(VORN_Reader* r);

// Record-level access (this node only, on its own file).
// Opens the next record of any type and reads it whole as text into s (at
// least size + 1 bytes, zero-filled). 0 (also without a file),
// VORN_END_OF_FILE, VORN_ERR_READ_OPEN or VORN_ERR_READ_SIZE. *type gets
// the record's type when type is not null.
int VORN_read_string(VORN_Reader* r, VORN_String* s, const char** type);
// Reads all rec_size bytes of an open record as text and closes it.
int VORN_read_string_data(VORN_Reader* r, LRL_InRecord* rec, uint64_t rec_size, VORN_String* s);
// Opens the next record (kept in r->record) and gives its type and size.
int VORN_read_record_type(VORN_Reader* r, const char** type, uint64_t* size);
// Opens the next record whose type is one of ntypes types, skipping others.
int VORN_open_read_target_record(VORN_Reader* r, const char* const* types, int ntypes,
                                 const char** type, uint64_t* size);
// Closes the record opened by the two above: 0 or VORN_ERR_RECORD_CLOSE.
int VORN_close_read_record(VORN_Reader* r);
// File position of the next record header; moving there: 0 or
// VORN_ERR_POSITION.
off_t VORN_get_reader_pointer(VORN_Reader* r);
int VORN_set_reader_pointer(VORN_Reader* r, off_t position);

void VORN_suppress_global_broadcast(VORN_Reader* r);
int VORN_get_reader_latdim(const VORN_Reader* r);
int* VORN_get_reader_latsize(VORN_Reader* r);
uint32_t VORN_get_reader_last_checksuma(const VORN_Reader* r);
uint32_t VORN_get_reader_last_checksumb(const VORN_Reader* r);
char* VORN_get_ILDG_LFN(VORN_Reader* r);
int VORN_get_ildgstyle(const VORN_Reader* r);
int VORN_get_read_volfmt(const VORN_Reader* r);
int VORN_get_read_format(const VORN_Reader* r);
void VORN_set_record_info(VORN_Reader* r, const VORN_RecordInfo* info);

// Site-by-site reading of the current record's field data (after
// VORN_read_record_info): open, any number of single sites (every node
// with the same rank), close. The close combines the checksum, reads the
// checksum record and, when every site was read, compares the two.
int VORN_init_read_field(VORN_Reader* r, size_t datum_size);
int VORN_seek_read_field_datum(VORN_Reader* r, uint32_t rank, DML_put_func put, int count,
                               size_t datum_size, int word_size, void* arg);
// *nbytes: the bytes read by all nodes.
int VORN_close_read_field(VORN_Reader* r, uint64_t* nbytes);

// ---- Writing -----------------------------------------------------------------------------
// Creates the file or files (one per node in multifile and partfile
// formats; a job of one node always writes a single file) and writes the
// file header. Options may be null (serial, file mode 1, ILDG style, no
// name). Null on every node when an argument is refused (volume format, file
// mode 2) or a node cannot open its file; each failing node prints why.
VORN_Writer* VORN_open_write(VORN_String* file_xml, const char* path, int volfmt,
                             VORN_Layout* layout, VORN_WriteOptions* options);
// Writes one record: info, user record XML, the ILDG records of a gauge
// field while in ILDG style, the data through get (on the node holding
// each site, with its on-node index and the datacount; for global data on
// the master with index 0), and the checksum record. 0, or
// VORN_ERR_WRITE_SIZE (the datum size is not typesize x datacount, or the
// word size is not 4 or 8 dividing it) before anything is written.
int VORN_write(VORN_Writer* w, VORN_RecordInfo* info, VORN_String* record_xml, DML_get_func get,
               size_t datum_size, int word_size, void* arg);
// Closes this node's file and frees the writer. 0 (also for null); a file
// that cannot be flushed or closed is fatal.
int VORN_close_write(VORN_Writer* w);
// Writes the text of s and one NUL as one record (this node, its own file).
int VORN_write_string(VORN_Writer* w, int msg_begin, int msg_end, VORN_String* s,
                      const char* lime_type);
void VORN_reset_writer_ILDG_flags(VORN_Writer* w, VORN_WriteOptions* options);
uint32_t VORN_get_writer_last_checksuma(const VORN_Writer* w);
uint32_t VORN_get_writer_last_checksumb(const VORN_Writer* w);

// Site-by-site writing of one field record: the init writes the record
// info (as VORN_write) and opens the data record; each datum call (every
// node with the same rank) writes one site at its place; the close checks
// that every site was written (fatal otherwise), combines the checksum and
// writes the checksum record. *nbytes: the bytes written by all nodes.
int VORN_init_write_field(VORN_Writer* w, VORN_RecordInfo* info, VORN_String* record_xml,
                          size_t datum_size, int word_size);
int VORN_seek_write_field_datum(VORN_Writer* w, uint32_t rank, DML_get_func get, int count,
                                size_t datum_size, int word_size, void* arg);
int VORN_close_write_field(VORN_Writer* w, uint64_t* nbytes);

#endif
