// The record-file reader (contracts in vorn.h): opens a lattice record file
// of any volume format, or an ILDG lattice file written elsewhere, on all
// nodes, hands out the user file XML, and reads one record after the other:
// record info (private record XML, user record XML, ILDG logical file
// name), then the data with their byte count and checksum checks.
//
// Read states of a record: 0 (before its private record XML), 1 (record
// info read), 2 (user record XML read), 3 (ILDG records looked for: ready
// for data), 4 (data read; the checksum record comes next).
//
// The master I/O node reads the XML and checksum records and decides on
// them; its status is broadcast with what it read, so every node returns
// the same status and none is left waiting in a broadcast. Checks that
// involve every node (record open, record size) are summed over the nodes.
// Sizes and counts taken from a file are checked before they size an
// allocation or reach the caller's callbacks. A byte count of the data
// other than the record's is fatal (status 1).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recordio_report.h"
#include "vorn_internal.h"

using namespace vorn_detail;

namespace {

// Handed out in place of the user XML when the file is not in the layer's own format, so that
// callers get a well-formed text in both cases.
const char* const kNonTrelvoFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonTrelvoFile/>\n";
const char* const kNonTrelvoRecord =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NonTrelvoRecord/>\n";
// open_read_field accepts either type, which lets one data path serve the layer's own records and
// ILDG ones.
const char* const kDataTypes[] = {"trelvo-binary-data", "ildg-binary-data"};

bool is_master(const VORN_Reader* r) { return r->layout->this_node == r->layout->master_io_node; }

int node_of(const VORN_Reader* r) { return r->layout->this_node; }

// Releases what the reader owns except the open file: callers close lrl_file_in themselves first.
// It also takes a reader that create_reader filled only in part, whose remaining pointers are null
// from calloc.
void free_reader(VORN_Reader* r) {
  if (r == nullptr) return;
  if (r->record != nullptr) LRL_close_read_record(r->record);
  DML_partition_close_in(r->dml_record_in);
  destroy_layout(r->layout);
  DML_free_sitelist(r->sites);
  VORN_string_destroy(r->xml_record);
  VORN_string_destroy(r->ildgLFN);
  std::free(r->file_name);
  std::free(r);
}

// Builds a reader in state 0 with no file open. A failed allocation or a layout that create_layout
// refuses gives null on this node only; VORN_open_read turns that into a failure on all nodes.
VORN_Reader* create_reader(VORN_Layout* layout, VORN_ReadOptions* options, const char* path) {
  auto* r = static_cast<VORN_Reader*>(std::calloc(1, sizeof(VORN_Reader)));
  if (r == nullptr) {
    recordio_report("%s(%d): Can't malloc VORN_Reader\n", "VORN_create_reader", layout->this_node);
    return nullptr;
  }
  r->layout = create_layout(layout, "VORN_create_reader");
  r->xml_record = VORN_string_create();
  r->ildgLFN = VORN_string_create();
  r->file_name = path ? strdup(path) : nullptr;
  if (r->layout == nullptr || r->xml_record == nullptr || r->ildgLFN == nullptr ||
      (path != nullptr && r->file_name == nullptr)) {
    free_reader(r);
    return nullptr;
  }
  // -1 means that the format is not known yet and is to be found by trying; values outside -1..2
  // are treated the same way.
  r->volfmt = options ? options->volfmt : -1;
  if (r->volfmt < -1 || r->volfmt > 2) r->volfmt = -1;
  r->serpar = VORN_SERIAL;  // the parallel mode is read serially
  // With one node the plain path is tried first whatever the options say. This is only a starting
  // point: open_master_file can still fall back to a part file, and check_file_info takes the
  // format stated in the file.
  if (r->layout->number_of_nodes == 1) r->volfmt = VORN_SINGLEFILE;
  r->format = VORN_TRELVOFORMAT;
  r->ildgstyle = 0;
  r->ildg_precision = 0;
  r->read_state = 0;
  VORN_blank_record_info(&r->record_info);
  DML_checksum_init(&r->last_checksum);
  return r;
}

// Bytes of the file behind fr from its current position to its end.
bool fits_in_file(LRL_InFile* fr, uint64_t size) {
  struct stat st;
  // The size comes from the open descriptor, so it belongs to the file being read. A failed query
  // counts as not fitting, which makes the caller refuse the record.
  if (fstat(fileno(fr->fp), &st) != 0) return false;
  off_t here = ftello(fr->fp);
  if (here < 0 || st.st_size < here) return false;
  // The remainder is computed by subtraction, after here is known to lie within the file. Adding
  // size to here could wrap for a huge size and let it pass.
  return size <= static_cast<uint64_t>(st.st_size - here);
}

// The end of the file keeps its own status, because callers reading record after record use it to
// stop; other failures become an open error.
int open_status(int lrl_status) {
  return lrl_status == LRL_END_OF_FILE ? VORN_END_OF_FILE : VORN_ERR_READ_OPEN;
}

// Opens this node's file of `path` in volume format `volfmt`; 0, or
// VORN_ERR_READ_OPEN after "<who>(<node>): Can't open <name><tail>".
int open_node_file(VORN_Reader* r, const char* path, int volfmt, const char* who,
                   const char* tail) {
  const int me = node_of(r);
  // The edited name is allocated and belongs to this function, hence the free on both paths. If it
  // is null nothing is opened, and the message falls back to the caller's path.
  char* name = VORN_filename_edit(path, volfmt, me);
  if (name != nullptr) r->lrl_file_in = LRL_open_read_file(name);
  if (r->lrl_file_in == nullptr) {
    recordio_report("%s(%d): Can't open %s%s\n", who, me, name ? name : path, tail);
    std::free(name);
    return VORN_ERR_READ_OPEN;
  }
  std::free(name);
  return 0;
}

// ---- Opening, on the master ------------------------------------------------------------

int open_master_file(VORN_Reader* r, const char* path) {
  static const char* who = "VORN_open_read";
  const int me = node_of(r);
  if (r->volfmt == -1 || r->volfmt == VORN_SINGLEFILE) {
    r->lrl_file_in = LRL_open_read_file(path);
    if (r->lrl_file_in != nullptr) {
      r->volfmt = VORN_SINGLEFILE;
      return 0;
    }
    recordio_report("%s(%d): Can't open %s in singlefile format.  Will try partfile or multifle.\n",
                    who, me, path);
  }
  // Also the way in for multifile sets: the master looks for its own file under the part file name
  // whichever of the two the caller asked for.
  if (open_node_file(r, path, VORN_PARTFILE, who, "") != 0) return VORN_ERR_READ_OPEN;
  if (r->volfmt == -1) r->volfmt = VORN_PARTFILE;
  return 0;
}

// The type of the first record decides the format. A private file XML record is decoded directly;
// otherwise the ILDG format record is looked for, and a file info is built from it so that
// check_file_info can treat both kinds alike. Runs on the master, with lrl_file_in open.
int read_private_file_info(VORN_Reader* r, VORN_FileInfo* file_info) {
  static const char* who = "VORN_read_private_file_info";
  const int me = node_of(r);
  const char* type = nullptr;
  uint64_t size = 0;
  int status = VORN_read_record_type(r, &type, &size);
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): error %d finding private file XML\n", who, me,
                         status);
    return status;
  }
  VORN_String* text = VORN_string_create();
  if (text == nullptr) return VORN_ERR_MEMORY;
  if (std::strcmp(type, kPrivateFileXml) == 0) {
    r->format = VORN_TRELVOFORMAT;
    VORN_string_realloc(text, 1024);
    status = VORN_read_string_data(r, r->record, size, text);
    // VORN_read_string_data closes the record on success and on failure, so the pointer is dropped
    // at once; keeping it would make free_reader close the record a second time.
    r->record = nullptr;
    if (status != 0) {
      recordio_report_file(r->file_name, "%s(%d): error %d reading private file XML\n", who, me,
                           status);
    } else if ((status = VORN_decode_file_info(file_info, text)) != 0) {
      recordio_report_file(r->file_name, "%s(%d): error %d decoding private file XML\n", who, me,
                           status);
      // The decoder returns a count of bad fields or its own code. Callers get one status for
      // both, and the count appears only in the message.
      status = VORN_ERR_FILE_XML;
    }
    VORN_string_destroy(text);
    return status;
  }
  // A file of another kind is read as an ILDG lattice file.
  r->format = VORN_ILDGFORMAT;
  // The first record may already be the ILDG format record. Only if it is not is it closed and the
  // file searched onwards from there.
  if (std::strcmp(type, kIldgFormat) != 0) {
    if ((status = VORN_close_read_record(r)) != 0) {
      recordio_report_file(r->file_name, "%s(%d): error %d closing alien record\n", who, me,
                           status);
      VORN_string_destroy(text);
      return status;
    }
    const char* wanted[] = {kIldgFormat};
    if ((status = VORN_open_read_target_record(r, wanted, 1, &type, &size)) != 0) {
      recordio_report_file(r->file_name, "%s(%d): error %d finding ILDG format record\n", who, me,
                           status);
      VORN_string_destroy(text);
      return status;
    }
  }
  r->ildgstyle = 1;
  status = VORN_read_string_data(r, r->record, size, text);
  r->record = nullptr;
  VORN_ILDGFormatInfo ildg;
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): error %d reading ILDG format record\n", who, me,
                         status);
  } else if ((status = VORN_decode_ILDG_format_info(&ildg, text)) != 0) {
    recordio_report_file(r->file_name, "%s(%d): error %d decoding ILDG format record\n", who, me,
                         status);
    status = VORN_ERR_FILE_XML;
  } else {
    // Precisions other than 32 are read as 64. read_private_record_info later picks the type size
    // from this value.
    r->ildg_precision = VORN_get_ildgformat_precision(&ildg) == 32 ? 32 : 64;
    const int dims[4] = {VORN_get_ildgformat_lx(&ildg), VORN_get_ildgformat_ly(&ildg),
                         VORN_get_ildgformat_lz(&ildg), VORN_get_ildgformat_lt(&ildg)};
    // The ILDG format record names no volume format, so the one found while opening is entered; 0
    // stands in for a format still unknown.
    VORN_FileInfo* built = VORN_create_file_info(4, dims, r->volfmt < 0 ? 0 : r->volfmt);
    if (built == nullptr) {
      status = VORN_ERR_MEMORY;
    } else {
      *file_info = *built;
      VORN_destroy_file_info(built);
    }
  }
  VORN_string_destroy(text);
  return status;
}

// Builds the file info that the caller's layout implies and compares the found one with it. A
// lattice of other extents is refused here, before site lists or data are touched.
int check_file_info(VORN_Reader* r, const VORN_FileInfo* found) {
  const int me = node_of(r);
  VORN_FileInfo* expected =
      VORN_create_file_info(r->layout->latdim, r->layout->latsize, r->volfmt < 0 ? 0 : r->volfmt);
  if (expected == nullptr) return VORN_ERR_MEMORY;
  int status = VORN_compare_file_info(found, expected, "VORN_check_file_info", me, r->file_name);
  VORN_destroy_file_info(expected);
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): Error %d checking file info\n", "VORN_open_read",
                         me, status);
    return status;
  }
  // What the file states wins over the caller's option and over the trial in open_master_file.
  // VORN_open_read broadcasts this value next, and it decides which nodes open files.
  r->volfmt = VORN_get_volfmt(found);
  return 0;
}

// ---- Opening, on every node ---------------------------------------------------------------

int open_read_nonmaster(VORN_Reader* r, const char* path) {
  static const char* who = "VORN_open_read_nonmaster";
  const int me = node_of(r);
  bool opens;
  // volfmt must already be the broadcast value: nodes working with different formats would open
  // different sets of files. The master opens nothing here, as its file has been open since
  // open_master_file.
  switch (r->volfmt) {
    case VORN_SINGLEFILE:
      return 0;
    case VORN_MULTIFILE:
      opens = !is_master(r);
      break;
    case VORN_PARTFILE:
      // In part file format a node has a file when it is its own I/O node. With 8 nodes whose I/O
      // nodes are 0 and 4, node 4 opens one here and node 0, if it is the master, already has one.
      opens = !is_master(r) && r->layout->ionode(me) == me;
      break;
    default:
      // The format was taken from the file without a range check, so a value outside the three
      // known ones is stopped here.
      recordio_report_file(r->file_name, "%s(%d): bad volfmt parameter %d\n", who, me, r->volfmt);
      return VORN_ERR_FILE_INFO;
  }
  if (!opens) return 0;
  return open_node_file(r, path, r->volfmt, who, " for reading");
}

int read_check_sitelist(VORN_Reader* r) {
  static const char* who = "VORN_read_check_sitelist";
  // Every node needs the site list, including those without a file, because the data distribution
  // in VORN_read_field takes it on each of them.
  r->sites = create_sitelist(r->layout, r->volfmt, r->serpar, who);
  if (r->sites == nullptr) return VORN_ERR_SITE_LIST;
  if (r->format != VORN_TRELVOFORMAT || r->volfmt == VORN_SINGLEFILE || r->lrl_file_in == nullptr)
    return 0;
  // With several files the order of sites is recorded in each one. The list must be read at this
  // point, after the private file XML and before the user file XML, because records are taken in
  // file order.
  int status = DML_read_sitelist(r->sites, r->lrl_file_in, r->layout, nullptr);
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): Error %d reading site list\n", "VORN_read_sitelist",
                         node_of(r), status);
    return VORN_ERR_SITE_LIST;
  }
  return 0;
}

int read_user_file_xml(VORN_Reader* r, VORN_String* file_xml) {
  if (r->format != VORN_TRELVOFORMAT) {
    VORN_string_set(file_xml, kNonTrelvoFile);
    return 0;
  }
  int status = VORN_read_string(r, file_xml, nullptr);
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): error %d reading user file XML\n",
                         "VORN_read_user_file_xml", node_of(r), status);
    return VORN_ERR_FILE_XML;
  }
  return 0;
}

// ---- Records, on the master --------------------------------------------------------------

int read_private_record_info(VORN_Reader* r) {
  // Fills r->record_info for the next record. At the end of the file VORN_read_string's status is
  // passed on unchanged, which tells the caller that no record follows.
  static const char* who = "VORN_read_private_record_info";
  const int me = node_of(r);
  if (r->format != VORN_TRELVOFORMAT) {
    // ILDG lattice data have no private record XML, so the info is made up here: 3 x 3 complex
    // numbers are 18 words, 72 bytes in single and 144 in double precision, and with 4 matrices a
    // site takes 288 or 576 bytes. Nothing is read from the file, so its end shows only when the
    // data record is opened.
    VORN_RecordInfo* info =
        r->ildg_precision == 32
            ? VORN_create_record_info(VORN_FIELD, "ZAM_F3_ColorMatrix", "F", 3, 0, 72, 4)
            : VORN_create_record_info(VORN_FIELD, "ZAM_D3_ColorMatrix", "D", 3, 0, 144, 4);
    if (info == nullptr) return VORN_ERR_MEMORY;
    r->record_info = *info;
    VORN_destroy_record_info(info);
    return 0;
  }
  VORN_String* text = VORN_string_create();
  if (text == nullptr) return VORN_ERR_MEMORY;
  int status = VORN_read_string(r, text, nullptr);
  // The decoder runs only after a successful read, which keeps the end-of-file status from being
  // replaced by a decoding error.
  if (status == 0 && VORN_decode_record_info(&r->record_info, text) != 0) {
    recordio_report_file(r->file_name, "%s(%d): error decoding private record XML\n", who, me);
    status = VORN_ERR_RECORD_XML;
  }
  VORN_string_destroy(text);
  if (status != 0) return status;
  // The flag chooses how the data are read and the sizes reach the
  // caller's callbacks: they must make sense.
  VORN_RecordInfo* info = &r->record_info;
  if ((VORN_get_globaldata(info) != VORN_FIELD && VORN_get_globaldata(info) != VORN_GLOBAL) ||
      VORN_get_typesize(info) <= 0 || VORN_get_datacount(info) <= 0) {
    recordio_report_file(
        r->file_name, "%s(%d): bad record info: globaldata %d typesize %d datacount %d\n", who, me,
        VORN_get_globaldata(info), VORN_get_typesize(info), VORN_get_datacount(info));
    return VORN_ERR_RECORD_XML;
  }
  return 0;
}

int read_user_record_info(VORN_Reader* r) {
  if (r->format != VORN_TRELVOFORMAT) {
    VORN_string_set(r->xml_record, kNonTrelvoRecord);
    return 0;
  }
  int status = VORN_read_string(r, r->xml_record, nullptr);
  if (status != 0)
    recordio_report_file(r->file_name, "%s(%d): Error reading user record XML\n",
                         "VORN_read_user_record_info", node_of(r));
  return status;
}

// Looks past the user record XML for "ildg-format" and "ildg-data-lfn"
// records, consuming only those.
int read_ildg_lfn(VORN_Reader* r) {
  VORN_string_set(r->ildgLFN, nullptr);
  if (r->format != VORN_TRELVOFORMAT) return 0;
  // The position of the first record not yet consumed. Record types can be learned only by opening
  // records, so the function looks ahead and finally returns to this position.
  off_t position = VORN_get_reader_pointer(r);
  const char* type = nullptr;
  uint64_t size = 0;
  int status = VORN_read_record_type(r, &type, &size);
  if (status != 0) return status;
  bool ildg = std::strcmp(type, kIldgFormat) == 0;
  // Closing moves on to the next record, so the position saved below is that of the record after
  // the ILDG format record.
  VORN_close_read_record(r);
  if (ildg) {
    r->ildgstyle = 1;
    // From here the ILDG format record counts as consumed. If the next record is not a logical
    // file name, the reader returns to this point and that record is left for the data search.
    position = VORN_get_reader_pointer(r);
    status = VORN_read_record_type(r, &type, &size);
    if (status != 0) return status;
    bool lfn = std::strcmp(type, kIldgLfn) == 0;
    VORN_close_read_record(r);
    if (lfn) {
      // The look at the type has passed the record, so the reader goes back and reads it again,
      // this time with its content.
      if (VORN_set_reader_pointer(r, position) != 0) return VORN_ERR_POSITION;
      status = VORN_read_string(r, r->ildgLFN, nullptr);
      if (status != 0) {
        recordio_report_file(r->file_name, "%s(%d): Error reading ILDG LFN\n", "VORN_read_ILDG_LFN",
                             node_of(r));
        return status;
      }
      position = VORN_get_reader_pointer(r);
    }
  }
  // For the records ildg-format, ildg-data-lfn, data the reader ends up at the data; for
  // ildg-format, data as well; and when the data come first, it returns to where it started.
  return VORN_set_reader_pointer(r, position) == 0 ? 0 : VORN_ERR_POSITION;
}

// Reads and decodes the checksum record (state 4) and compares it with the
// combined checksum. Master only; 0 elsewhere.
int read_and_compare_checksum(VORN_Reader* r, bool compare) {
  static const char* who = "VORN_read_checksum";
  const int me = node_of(r);
  // State 4 means that the data have just been read, so that the next record in the file is the
  // checksum. In another state this would consume an unrelated record.
  if (r->read_state != 4) {
    recordio_report_file(r->file_name, "%s(%d): Bad read state %d\n", who, me, r->read_state);
    return VORN_ERR_READ_STATE;
  }
  if (!is_master(r) || r->format != VORN_TRELVOFORMAT) {
    // Here the record is finished without a stored checksum being read. On nodes other than the
    // master this state is provisional: both callers broadcast the master's state afterwards.
    r->read_state = 0;
    return 0;
  }
  VORN_String* text = VORN_string_create();
  if (text == nullptr) return VORN_ERR_MEMORY;
  VORN_string_realloc(text, 1024);
  VORN_ChecksumInfo stored;
  bool have = false;
  if (VORN_read_string(r, text, nullptr) != 0) {
    recordio_report_file(r->file_name, "%s(%d): Error reading checksum\n", who, me);
  } else if (VORN_decode_checksum_info(&stored, text) != 0) {
    recordio_report_file(r->file_name, "%s(%d): bad checksum record\n", who, me);
  } else {
    have = true;
    // The record is used up once its checksum could be decoded, even if the comparison below
    // fails. A caller may thus note a mismatch and go on to the next record.
    r->read_state = 0;
  }
  VORN_string_destroy(text);
  if (!have) return VORN_ERR_CHECKSUM_MISSING;
  // A partial read still consumes the checksum record, to reach the next record, but has no
  // complete sum to compare.
  if (!compare) return 0;
  VORN_ChecksumInfo* found =
      VORN_create_checksum_info(r->last_checksum.suma, r->last_checksum.sumb);
  if (found == nullptr) return VORN_ERR_MEMORY;
  int status =
      VORN_compare_checksum_info(found, &stored, "VORN_compare_checksum", me, r->file_name);
  VORN_destroy_checksum_info(found);
  return status;
}

// Step 1 of a data read: the state and the datum size the caller asks for.
int check_data_request(VORN_Reader* r, size_t datum_size) {
  static const char* who = "VORN_generic_read_record_data";
  const int me = node_of(r);
  if (r->read_state != 3) {
    recordio_report_file(r->file_name, "%s(%d): Bad read state %d\n", who, me, r->read_state);
    return VORN_ERR_READ_STATE;
  }
  VORN_RecordInfo* info = &r->record_info;
  // The caller's buffers are sized by datum_size, so it must equal typesize * datacount: for 72 *
  // 4 only 288 is accepted.
  if (!datum_size_agrees(info, datum_size)) {
    recordio_report_file(r->file_name,
                         "%s(%d): requested byte count %lu disagrees with the record %d * %d\n",
                         who, me, static_cast<unsigned long>(datum_size), VORN_get_typesize(info),
                         VORN_get_datacount(info));
    if (is_master(r))
      recordio_report_file(
          r->file_name,
          "%s(%d): Record header says datatype %s globaldata %d precision %s colors %d "
          "spins %d count %d\n",
          who, me, VORN_get_datatype(info), VORN_get_globaldata(info), VORN_get_precision(info),
          VORN_get_colors(info), VORN_get_spins(info), VORN_get_datacount(info));
    return VORN_ERR_READ_SIZE;
  }
  return 0;
}

// The words of a record are those of its precision; another word size
// would swap its bytes wrongly.
int check_word_size(VORN_Reader* r, int word_size) {
  const char* precision = VORN_get_precision(&r->record_info);
  int expected = 0;
  if (std::strcmp(precision, "D") == 0) expected = 8;
  if (std::strcmp(precision, "F") == 0 || std::strcmp(precision, "I") == 0) expected = 4;
  if ((expected != 0 && word_size != expected) || (word_size != 4 && word_size != 8)) {
    if (is_master(r))
      recordio_report_file(r->file_name,
                           "%s(%d): word size %d does not match the record's precision %s\n",
                           "VORN_read_record_data", node_of(r), word_size, precision);
    return VORN_ERR_RECORD_INFO;
  }
  return 0;
}

// Step 2 of a data read: opens the binary data record on every node that
// reads one and checks its size; the same status on every node.
int open_read_field(VORN_Reader* r, size_t datum_size) {
  static const char* who = "VORN_open_read_field";
  const int me = node_of(r);
  const bool global = VORN_get_globaldata(&r->record_info) == VORN_GLOBAL;
  // Global data sit in the master's file alone. Field data are read by each node that has a file
  // open; the others skip the open and the size check but still take part in the counts.
  const bool reads = global ? is_master(r) : r->lrl_file_in != nullptr;
  int status = 0;
  uint64_t size = 0;
  if (reads) status = VORN_open_read_target_record(r, kDataTypes, 2, nullptr, &size);
  // Both counts are collective and are taken on each node before anyone returns; a node leaving
  // early would keep the others waiting.
  const int failed = count_failures(status != 0);
  const int at_end = count_failures(status == VORN_END_OF_FILE);
  if (failed != 0) {
    if (r->record != nullptr) VORN_close_read_record(r);
    // The end of the file is reported only if every failing node met it. With 4 failures, 4 ends
    // give VORN_END_OF_FILE, while 3 ends mean that the files disagree and give
    // VORN_ERR_READ_OPEN.
    return failed == at_end ? VORN_END_OF_FILE : VORN_ERR_READ_OPEN;
  }
  bool mismatch = false;
  if (reads) {
    // A field record in this node's file holds the sites this node does I/O for: 4096 sites of 288
    // bytes make 1179648. The product is formed in 64 bits, since large lattices exceed 32.
    const uint64_t expected =
        global ? datum_size : static_cast<uint64_t>(r->sites->number_of_io_sites) * datum_size;
    if (size != expected) {
      recordio_report_file(r->file_name, "%s(%d): rec_size mismatch: found %llu expected %llu\n",
                           who, me, static_cast<unsigned long long>(size),
                           static_cast<unsigned long long>(expected));
      mismatch = true;
    }
  }
  if (count_failures(mismatch) != 0) {
    // One node's mismatch stops all of them, so nodes whose own record was right close it too.
    if (r->record != nullptr) VORN_close_read_record(r);
    return VORN_ERR_READ_SIZE;
  }
  return 0;
}

// One step of a record's header: when the reader stands at `stage`, the
// master reads its part and every node takes the master's status; on
// success the reader moves on to the next stage. A reader past the stage
// does nothing (0).
int read_stage(VORN_Reader* r, int stage, int (*read)(VORN_Reader*)) {
  if (r->read_state != stage) return 0;
  // read runs on the master while the others contribute 0, and master_int then replaces both by
  // the master's status. A failure leaves the state unchanged on all nodes, so their states stay
  // equal.
  const int status = master_int(is_master(r) ? read(r) : 0, r->layout);
  if (status == 0) r->read_state = stage + 1;
  return status;
}

}  // namespace

// ---- Opening and closing ---------------------------------------------------------------------

VORN_Reader* VORN_open_read(VORN_String* file_xml, const char* path, VORN_Layout* layout,
                            VORN_ReadOptions* options) {
  VORN_Reader* r = create_reader(layout, options, path);
  // Creation can fail on a single node. The failures are summed before the first broadcast, and
  // nodes that did get a reader free it again.
  if (count_failures(r == nullptr) != 0) {
    free_reader(r);
    return nullptr;
  }
  // A caller may pass no string for the file XML. The record must be read all the same to move
  // past it, so a local string takes it and its buffer is freed below.
  VORN_String scratch = {nullptr, 0};
  if (file_xml == nullptr) file_xml = &scratch;
  int status = 0;
  if (is_master(r)) {
    VORN_FileInfo file_info;
    VORN_blank_file_info(&file_info);
    status = open_master_file(r, path);
    if (status == 0) status = read_private_file_info(r, &file_info);
    if (status == 0) status = check_file_info(r, &file_info);
  }
  // The master's outcome and the volume format it found reach every node.
  status = master_int(status, r->layout);
  if (status == 0) {
    // The other nodes still hold the caller's option. open_read_nonmaster and the site list depend
    // on the format, so it must be spread before either runs.
    r->volfmt = master_int(r->volfmt, r->layout);
    r->layout->discover_dims_mode = master_int(r->layout->discover_dims_mode, r->layout);
    if (count_failures(open_read_nonmaster(r, path) != 0) != 0) status = VORN_ERR_READ_OPEN;
  }
  // The short circuit is harmless to the collective count, because status is the same on all nodes
  // at this point.
  if (status == 0 && count_failures(read_check_sitelist(r) != 0) != 0) status = VORN_ERR_SITE_LIST;
  if (status == 0) {
    if (is_master(r)) status = read_user_file_xml(r, file_xml);
    status = master_int(status, r->layout);
  }
  if (status == 0) broadcast_string(file_xml, r->layout, r->file_name);
  if (file_xml == &scratch) std::free(scratch.string);
  if (status != 0) {
    LRL_close_read_file(r->lrl_file_in);
    r->lrl_file_in = nullptr;
    free_reader(r);
    return nullptr;
  }
  return r;
}

int VORN_close_read(VORN_Reader* r) {
  // Closes the record, then its file, then frees the reader, which is gone after every return,
  // including a failed close. The status is this node's own and is not shared with the others.
  if (r == nullptr) return 0;
  if (r->record != nullptr) {
    LRL_close_read_record(r->record);
    r->record = nullptr;
  }
  if (r->lrl_file_in != nullptr) {
    if (LRL_close_read_file(r->lrl_file_in) != 0) {
      r->lrl_file_in = nullptr;
      recordio_report_file(r->file_name, "%s(%d): error closing the file\n", "VORN_close_read",
                           node_of(r));
      free_reader(r);
      return VORN_ERR_FILE_CLOSE;
    }
    r->lrl_file_in = nullptr;
  }
  free_reader(r);
  return 0;
}

// ---- Records -----------------------------------------------------------------------------------

int VORN_read_record_info(VORN_Reader* r, VORN_RecordInfo* info, VORN_String* record_xml) {
  if (r->read_state == 0) VORN_string_set(r->xml_record, nullptr);
  int status = read_stage(r, 0, read_private_record_info);
  if (status != 0) return status;
  // Sent even if the stage was skipped, which keeps the calls matched on all nodes. The info goes
  // as raw bytes, so VORN_RecordInfo must stay free of pointers.
  DML_broadcast_bytes(reinterpret_cast<char*>(&r->record_info), sizeof r->record_info, node_of(r),
                      r->layout->master_io_node);
  if (info != nullptr) *info = r->record_info;

  status = read_stage(r, 1, read_user_record_info);
  if (status != 0) return status;
  broadcast_string(r->xml_record, r->layout, r->file_name);

  status = read_stage(r, 2, read_ildg_lfn);
  if (status != 0) return status;
  broadcast_string(r->ildgLFN, r->layout, r->file_name);
  if (record_xml != nullptr) VORN_string_copy(record_xml, r->xml_record);
  return 0;
}

int VORN_check_record_info(VORN_Reader* r, const VORN_RecordInfo* expected) {
  // Every node holds the same record info; only the master prints.
  int status = 0;
  // Uses the info held by the reader, so VORN_read_record_info must have run before. The others
  // wait in master_int for the result, hence all nodes must call this.
  if (is_master(r)) status = VORN_compare_record_info(&r->record_info, expected, r->file_name);
  return master_int(status, r->layout);
}

// Reads the data record and leaves byte count and checksum as this node's share; the caller must
// sum and combine them. Nodes without an open record take part as well, because the sites are
// distributed to them.
int VORN_read_field(VORN_Reader* r, DML_put_func put, int count, size_t datum_size, int word_size,
                    void* arg, uint64_t* nbytes, DML_Checksum* checksum) {
  int status = open_read_field(r, datum_size);
  if (status != 0) return status;
  DML_checksum_init(checksum);
  if (VORN_get_globaldata(&r->record_info) == VORN_GLOBAL)
    *nbytes = static_cast<uint64_t>(DML_global_in(r->record, put, count, datum_size, word_size, arg,
                                                  r->layout, r->volfmt,
                                                  r->layout->broadcast_globaldata, checksum));
  else
    *nbytes = DML_partition_in(r->record, put, count, datum_size, word_size, arg, r->layout,
                               r->sites, r->volfmt, r->serpar, checksum);
  bool close_failed = r->record != nullptr && VORN_close_read_record(r) != 0;
  // Set even if closing failed: the data are consumed, and the next record is the checksum.
  r->read_state = 4;
  return count_failures(close_failed) != 0 ? VORN_ERR_RECORD_CLOSE : 0;
}

// The complete data read, called on all nodes in state 3. Request and word size are checked before
// the record is opened, so a refusal there leaves the state at 3 and the file position unchanged,
// and the call can be repeated with proper arguments.
int VORN_read_record_data(VORN_Reader* r, DML_put_func put, size_t datum_size, int word_size,
                          void* arg) {
  static const char* who = "VORN_read_record_data";
  const int me = node_of(r);
  int status = check_data_request(r, datum_size);
  if (status == 0) status = check_word_size(r, word_size);
  if (status != 0) return status;
  uint64_t nbytes = 0;
  DML_Checksum checksum;
  status = VORN_read_field(r, put, VORN_get_datacount(&r->record_info), datum_size, word_size, arg,
                           &nbytes, &checksum);
  if (status != 0) return status;
  // Up to here nbytes is this node's share; the record can be judged only by the sum over the
  // nodes.
  DML_sum_uint64_t(&nbytes);
  // Field data count every site once: a lattice of 8192 sites at 288 bytes must give 2359296.
  // Global data are expected once and not once per node.
  const uint64_t expected = VORN_get_globaldata(&r->record_info) == VORN_GLOBAL
                                ? datum_size
                                : static_cast<uint64_t>(r->layout->volume) * datum_size;
  if (nbytes != expected) {
    recordio_report_file(r->file_name, "%s(%d): bytes read %lu != expected rec_size %lu\n", who, me,
                         static_cast<unsigned long>(nbytes), static_cast<unsigned long>(expected));
    recordio_fail(who, me, "the record's data were not read whole", r->file_name);
  }
  // Each node has summed its own part, so the parts are combined before the result is stored and
  // compared with the checksum of the whole record.
  DML_checksum_combine(&checksum);
  r->last_checksum = checksum;
  status = read_and_compare_checksum(r, true);
  // The other nodes have set their state to 0 already, while the master stays at 4 if it could not
  // read or decode the checksum. The broadcast makes the states equal again.
  r->read_state = master_int(r->read_state, r->layout);
  return master_int(status, r->layout);
}

// ---- Record-level access -----------------------------------------------------------------------

int VORN_read_string_data(VORN_Reader* r, LRL_InRecord* rec, uint64_t rec_size, VORN_String* s) {
  static const char* who = "VORN_read_string_data";
  const int me = node_of(r);
  // The size comes from the file: bounded by what the file still holds
  // before anything is allocated for it.
  if (rec_size >= 0xFFFFFFFFULL || rec == nullptr || !fits_in_file(rec->fr, rec_size)) {
    recordio_report_file(r->file_name, "%s(%d): record size %llu exceeds the file\n", who, me,
                         static_cast<unsigned long long>(rec_size));
    LRL_close_read_record(rec);
    return VORN_ERR_READ_SIZE;
  }
  // One byte is added for the NUL: a record of 100 bytes needs 101. The string is enlarged but
  // never shrunk, and clearing it whole removes an earlier, longer text and leaves the NUL in
  // place.
  const size_t need = static_cast<size_t>(rec_size) + 1;
  if (VORN_string_length(s) < need) VORN_string_realloc(s, need);
  std::memset(VORN_string_ptr(s), 0, VORN_string_length(s));
  uint64_t got = LRL_read_bytes(rec, VORN_string_ptr(s), rec_size);
  int closed = LRL_close_read_record(rec);
  // Checked after the close, so that the record is released on a short read too. A short read
  // takes precedence over a failed close.
  if (got != rec_size) {
    recordio_report_file(r->file_name, "%s(%d): bytes read %llu != expected rec_size %lu\n", who,
                         me, static_cast<unsigned long long>(got),
                         static_cast<unsigned long>(rec_size));
    return VORN_ERR_READ_SIZE;
  }
  return closed == 0 ? 0 : VORN_ERR_RECORD_CLOSE;
}

int VORN_read_string(VORN_Reader* r, VORN_String* s, const char** type) {
  // A node without a file reports success and leaves s as it was; callers broadcast the text
  // afterwards.
  if (r->lrl_file_in == nullptr) return 0;
  uint64_t size = 0;
  const char* found = nullptr;
  int status = LRL_OK;
  // The record is kept in a local variable and not in r->record, since it is opened, read and
  // closed within this call.
  LRL_InRecord* rec = LRL_open_read_record(r->lrl_file_in, &size, &found, &status);
  if (rec == nullptr) return open_status(status);
  if (type != nullptr) *type = found;
  return VORN_read_string_data(r, rec, size, s);
}

int VORN_read_record_type(VORN_Reader* r, const char** type, uint64_t* size) {
  if (r->lrl_file_in == nullptr) return 0;
  // A reader holds at most one open record, so one left over is closed first. On success the new
  // record stays open in r->record for the caller to read or close.
  if (r->record != nullptr) VORN_close_read_record(r);
  int status = LRL_OK;
  r->record = LRL_open_read_record(r->lrl_file_in, size, type, &status);
  return r->record == nullptr ? open_status(status) : 0;
}

int VORN_open_read_target_record(VORN_Reader* r, const char* const* types, int ntypes,
                                 const char** type, uint64_t* size) {
  if (r->lrl_file_in == nullptr) return 0;
  if (r->record != nullptr) VORN_close_read_record(r);
  int status = LRL_OK;
  // Moves forward past records of other types until one of the wanted types is found, and does not
  // return to the skipped ones. As above, the record stays open in r->record.
  r->record = LRL_open_read_target_record(r->lrl_file_in, types, ntypes, size, type, &status);
  return r->record == nullptr ? open_status(status) : 0;
}

int VORN_close_read_record(VORN_Reader* r) {
  if (r->record == nullptr) return 0;
  int status = LRL_close_read_record(r->record);
  // Dropped even if the close failed, so the same record is never closed twice.
  r->record = nullptr;
  return status == 0 ? 0 : VORN_ERR_RECORD_CLOSE;
}

// Needs an open file on this node; the calls in this reader are made on the master.
off_t VORN_get_reader_pointer(VORN_Reader* r) { return LRL_get_reader_pointer(r->lrl_file_in); }

int VORN_set_reader_pointer(VORN_Reader* r, off_t position) {
  return LRL_set_reader_pointer(r->lrl_file_in, position) == 0 ? 0 : VORN_ERR_POSITION;
}

// ---- Queries
// --------------------------------------------------------------------------------------

void VORN_suppress_global_broadcast(VORN_Reader* r) { r->layout->broadcast_globaldata = 0; }
int VORN_get_reader_latdim(const VORN_Reader* r) { return r->layout->latdim; }
// Points at the reader's own extents and not at the caller's layout, so it must not be used after
// the reader is closed.
int* VORN_get_reader_latsize(VORN_Reader* r) { return r->layout->latsize; }
// Combined over all nodes by the last data read or field close; before the first one it holds what
// DML_checksum_init set.
uint32_t VORN_get_reader_last_checksuma(const VORN_Reader* r) { return r->last_checksum.suma; }
uint32_t VORN_get_reader_last_checksumb(const VORN_Reader* r) { return r->last_checksum.sumb; }
char* VORN_get_ILDG_LFN(VORN_Reader* r) { return VORN_string_ptr(r->ildgLFN); }
int VORN_get_ildgstyle(const VORN_Reader* r) { return r->ildgstyle; }
int VORN_get_read_volfmt(const VORN_Reader* r) { return r->volfmt; }
int VORN_get_read_format(const VORN_Reader* r) { return r->format; }
// Replaces the info on this node without touching the read state. The later checks of datum size,
// precision and record length all use the new values, so all nodes must set the same.
void VORN_set_record_info(VORN_Reader* r, const VORN_RecordInfo* info) { r->record_info = *info; }

// ---- Site by site
// --------------------------------------------------------------------------------

int VORN_init_read_field(VORN_Reader* r, size_t datum_size) {
  const int me = node_of(r);
  int status = check_data_request(r, datum_size);
  if (status != 0) return status;
  if (VORN_get_globaldata(&r->record_info) != VORN_FIELD) {
    recordio_report_file(r->file_name, "%s(%d): site-by-site reading is for field data\n",
                         "VORN_init_read_field", me);
    return VORN_ERR_READ_OPEN;
  }
  status = open_read_field(r, datum_size);
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): VORN_open_read_field failed\n",
                         "VORN_init_read_field", me);
    return status == VORN_END_OF_FILE ? status : VORN_ERR_READ_OPEN;
  }
  r->dml_record_in = DML_partition_open_in(r->record, datum_size, 1, r->layout, r->sites, r->volfmt,
                                           r->serpar, nullptr);
  // If one node fails, those that succeeded give up their handles too, so no node goes on to read
  // alone.
  if (count_failures(r->dml_record_in == nullptr) != 0) {
    recordio_report_file(r->file_name, "%s(%d): Open record failed\n", "VORN_init_read_field", me);
    DML_partition_close_in(r->dml_record_in);
    r->dml_record_in = nullptr;
    VORN_close_read_record(r);
    return VORN_ERR_READ_OPEN;
  }
  return 0;
}

int VORN_seek_read_field_datum(VORN_Reader* r, uint32_t rank, DML_put_func put, int count,
                               size_t datum_size, int word_size, void* arg) {
  // Reads the one site named by rank, in any order the caller chooses. The handle from
  // VORN_init_read_field gathers the checksum and byte count that VORN_close_read_field evaluates.
  int status = DML_partition_sitedata_in(r->dml_record_in, put, rank, count, datum_size, word_size,
                                         arg, r->layout);
  if (status != 0) {
    recordio_report_file(r->file_name, "%s(%d): DML error %d reading site datum\n",
                         "VORN_seek_read_field_datum", node_of(r), status);
    return VORN_ERR_READ_SIZE;
  }
  // Set with the first site read and again by later ones. This call is not collective here, so
  // nodes can differ in state until VORN_close_read_field sets it on all of them.
  r->read_state = 4;
  return 0;
}

int VORN_close_read_field(VORN_Reader* r, uint64_t* nbytes) {
  // Copied before the handle is closed, since it lives inside it. A node without a handle
  // contributes zero to the combination.
  DML_Checksum checksum = r->dml_record_in ? r->dml_record_in->checksum : DML_Checksum{0, 0};
  uint64_t total = DML_partition_close_in(r->dml_record_in);
  r->dml_record_in = nullptr;
  bool close_failed = r->record != nullptr && VORN_close_read_record(r) != 0;
  DML_sum_uint64_t(&total);
  if (nbytes != nullptr) *nbytes = total;
  DML_checksum_combine(&checksum);
  r->last_checksum = checksum;
  // Set on every node, including those that read no site, because read_and_compare_checksum
  // refuses another state.
  r->read_state = 4;
  // The stored checksum covers the whole record: it is compared only when
  // every site was read.
  const uint64_t whole = static_cast<uint64_t>(r->layout->volume) *
                         static_cast<uint64_t>(VORN_get_typesize(&r->record_info)) *
                         static_cast<uint64_t>(VORN_get_datacount(&r->record_info));
  // With 8192 sites of 288 bytes, a total of 2359296 leads to the comparison. A smaller total only
  // moves past the stored checksum.
  int status = read_and_compare_checksum(r, total == whole);
  r->read_state = master_int(r->read_state, r->layout);
  status = master_int(status, r->layout);
  // A failed close is reported only if nothing worse happened; a checksum error keeps its own
  // status.
  if (count_failures(close_failed) != 0 && status == 0) status = VORN_ERR_RECORD_CLOSE;
  return status;
}
