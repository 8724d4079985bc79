// The record-file writer (contracts in vorn.h): opens the file or files of
// a lattice record file, writes the file header message, then one record
// message at a time (private record XML, user record XML, ILDG records of
// gauge fields, binary data, checksum), and closes.
//
// Checks of the caller's arguments (volume format, file mode, datum and
// word sizes) come before anything is written and are returned as
// statuses, the same on every node. Once writing has begun, any failure (a
// record that cannot be opened or written, a file that cannot be closed, a
// byte count other than the record's) ends the job with status 1 after its
// message, so that no file that looks whole is left with records missing.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recordio_report.h"
#include "vorn_internal.h"

using namespace vorn_detail;

namespace {

// Does this node write a file of its own?
bool writes_file(int volfmt, const DML_Layout* layout) {
  const int me = layout->this_node;
  if (volfmt == VORN_MULTIFILE) return true;
  if (volfmt == VORN_PARTFILE) return layout->ionode(me) == me;
  return me == layout->master_io_node;
}

// The writer's own copy of the options' ILDG logical file name (none when
// they name none); false when the copy cannot be made.
bool copy_ildg_lfn(VORN_Writer* w, const VORN_WriteOptions* options) {
  if (options == nullptr || options->ildgLFN == nullptr ||
      VORN_string_ptr(options->ildgLFN) == nullptr)
    return true;
  w->ildgLFN = VORN_string_create();
  if (w->ildgLFN == nullptr) return false;
  VORN_string_copy(w->ildgLFN, options->ildgLFN);
  return true;
}

void free_writer(VORN_Writer* w) {
  if (w == nullptr) return;
  destroy_layout(w->layout);
  DML_free_sitelist(w->sites);
  VORN_string_destroy(w->ildgLFN);
  std::free(w->file_name);
  std::free(w);
}

// A text record of the current message, fatal after "<who>(<node>):
// <failure>" when it cannot be made or written. write_encoded: the text
// that `encode` puts into a new string; write_text: the caller's text,
// null for an empty one.
template <typename Encode>
void write_encoded(VORN_Writer* w, int msg_begin, int msg_end, const char* lime_type,
                   const char* who, const char* failure, Encode encode) {
  const int me = w->layout->this_node;
  VORN_String* text = VORN_string_create();
  if (text == nullptr) recordio_fail(who, me, failure, w->file_name);
  encode(text);
  if (VORN_write_string(w, msg_begin, msg_end, text, lime_type) != 0)
    recordio_fail(who, me, failure, w->file_name);
  VORN_string_destroy(text);
}

void write_text(VORN_Writer* w, int msg_begin, int msg_end, VORN_String* xml,
                const char* lime_type, const char* who, const char* failure) {
  VORN_String empty = {nullptr, 0};
  if (VORN_write_string(w, msg_begin, msg_end, xml ? xml : &empty, lime_type) != 0)
    recordio_fail(who, w->layout->this_node, failure, w->file_name);
}

// The ILDG test of a record: in ILDG style, a gauge field of four single or
// double colour-matrix fields on a four-dimensional lattice. Switches the
// style off for good when the record fails it; 32, 64 or 0.
int ildg_precision(VORN_Writer* w, VORN_RecordInfo* info) {
  if (!w->ildgstyle) return 0;
  int precision = 0;
  if (std::strcmp(VORN_get_datatype(info), "ZAM_F3_ColorMatrix") == 0) precision = 32;
  if (std::strcmp(VORN_get_datatype(info), "ZAM_D3_ColorMatrix") == 0) precision = 64;
  if (precision == 0 || VORN_get_datacount(info) != 4 || w->layout->latdim != 4) {
    if (VORN_verbosity() > 0)
      recordio_report_file(
          w->file_name,
          "%s(%d): ILDG format not supported for datatype %s and datacount %d and dimension %d.  "
          "ILDG format cancelled.\n",
          "VORN_write_record_info", w->layout->this_node, VORN_get_datatype(info),
          VORN_get_datacount(info), w->layout->latdim);
    w->ildgstyle = 0;
    return 0;
  }
  return precision;
}

// Step 1 of a record: checks, then the private record XML, the user
// record XML and the ILDG records on the master. Statuses for the checks;
// write failures are fatal.
int write_record_info(VORN_Writer* w, VORN_RecordInfo* info, VORN_String* record_xml,
                      size_t datum_size, int word_size) {
  static const char* who = "VORN_write_record_info";
  const int me = w->layout->this_node;
  if (!datum_size_agrees(info, datum_size)) {
    recordio_report_file(w->file_name, "%s(%d): bytes per site mismatch %lu != %d * %d\n", who, me,
                         static_cast<unsigned long>(datum_size), VORN_get_typesize(info),
                         VORN_get_datacount(info));
    return VORN_ERR_WRITE_SIZE;
  }
  if ((word_size != 4 && word_size != 8) || datum_size % static_cast<size_t>(word_size) != 0) {
    recordio_report_file(w->file_name,
                         "%s(%d): word size %d does not divide the datum of %lu bytes\n", who, me,
                         word_size, static_cast<unsigned long>(datum_size));
    return VORN_ERR_WRITE_SIZE;
  }
  if (VORN_get_globaldata(info) != VORN_FIELD && VORN_get_globaldata(info) != VORN_GLOBAL) {
    recordio_report_file(w->file_name, "%s(%d): bad globaldata flag %d\n", who, me,
                         VORN_get_globaldata(info));
    return VORN_ERR_WRITE_SIZE;
  }
  const bool master = me == w->layout->master_io_node;
  if (master) {
    write_encoded(w, 1, 0, kPrivateRecordXml, who, "Error writing private record XML",
                  [info](VORN_String* text) { VORN_encode_record_info(text, info); });
    write_text(w, 0, 0, record_xml, kRecordXml, who, "Error writing user record XML");
  }
  const int precision = ildg_precision(w, info);
  if (precision != 0 && master) {
    static const char* ildg_failure = "Error writing ILDG format record";
    VORN_ILDGFormatInfo* ildg = VORN_create_ildg_format_info(precision, w->layout->latsize);
    if (ildg == nullptr) recordio_fail(who, me, ildg_failure, w->file_name);
    write_encoded(w, 0, 0, kIldgFormat, who, ildg_failure,
                  [ildg](VORN_String* text) { VORN_encode_ILDG_format_info(text, ildg); });
    VORN_destroy_ildg_format_info(ildg);
    if (w->ildgLFN != nullptr)
      write_text(w, 0, 0, w->ildgLFN, kIldgLfn, who, "Error writing ILDG LFN record");
  }
  return 0;
}

// Opens this node's binary data record of the current record, or gives
// null on nodes that write none. Fatal when a record cannot be opened.
LRL_OutRecord* open_write_field(VORN_Writer* w, int globaldata, size_t datum_size) {
  const int me = w->layout->this_node;
  const bool master = me == w->layout->master_io_node;
  const bool writes = globaldata == VORN_GLOBAL ? master : w->lrl_file_out != nullptr;
  if (!writes) return nullptr;
  // The master's data record sits inside the record message; on the other
  // nodes it is a message of its own.
  const int mb = master ? 0 : 1, me_flag = master ? 0 : 1;
  const uint64_t size = globaldata == VORN_GLOBAL
                            ? datum_size
                            : static_cast<uint64_t>(w->sites->number_of_io_sites) * datum_size;
  LRL_OutRecord* rec = LRL_open_write_record(w->lrl_file_out, mb, me_flag, size,
                                             w->ildgstyle ? kIldgBinaryData : kBinaryData);
  if (rec == nullptr)
    recordio_fail("VORN_open_write_field", me, "Error writing field data", w->file_name);
  return rec;
}

void close_write_field(LRL_OutRecord* rec, int me) {
  if (rec != nullptr && LRL_close_write_record(rec) != 0)
    recordio_fail("VORN_write_field", me, "Error closing the field data record",
                  LRL_file_name(rec));
}

// Steps 3 to 5 of a record: combined checksum, byte count, checksum record.
void finish_record(VORN_Writer* w, DML_Checksum* checksum, uint64_t nbytes, int globaldata,
                   size_t datum_size) {
  static const char* who = "VORN_write";
  const int me = w->layout->this_node;
  DML_checksum_combine(checksum);
  w->last_checksum = *checksum;
  DML_sum_uint64_t(&nbytes);
  const uint64_t expected = globaldata == VORN_GLOBAL
                                ? datum_size
                                : static_cast<uint64_t>(w->layout->volume) * datum_size;
  if (nbytes != expected) {
    recordio_report_file(w->file_name, "%s(%d): bytes written %llu != expected rec_size %llu\n",
                         who, me, static_cast<unsigned long long>(nbytes),
                         static_cast<unsigned long long>(expected));
    recordio_fail(who, me, "the record's data were not written whole", w->file_name);
  }
  if (me == w->layout->master_io_node) {
    static const char* failure = "Error writing checksum";
    VORN_ChecksumInfo* info = VORN_create_checksum_info(checksum->suma, checksum->sumb);
    if (info == nullptr) recordio_fail("VORN_write_checksum", me, failure, w->file_name);
    write_encoded(w, 0, 1, kChecksum, "VORN_write_checksum", failure,
                  [info](VORN_String* text) { VORN_encode_checksum_info(text, info); });
    VORN_destroy_checksum_info(info);
  }
}

int write_sitelist(VORN_Writer* w, int msg_begin, int msg_end) {
  static const char* who = "VORN_write_sitelist";
  const int me = w->layout->this_node;
  if (w->volfmt == VORN_SINGLEFILE) return 0;
  if (w->volfmt == VORN_PARTFILE && w->layout->ionode(me) != me) return 0;
  const size_t n = w->sites->number_of_io_sites;
  auto* buf = static_cast<uint32_t*>(std::malloc(n ? n * sizeof(uint32_t) : 1));
  if (buf == nullptr) {
    recordio_report_file(w->file_name, "%s(%d) no room for output sitelist\n", who, me);
    return VORN_ERR_MEMORY;
  }
  std::memcpy(buf, w->sites->list, n * sizeof(uint32_t));
  if (!DML_big_endian()) DML_byterevn(reinterpret_cast<char*>(buf), n * sizeof(uint32_t), 4);
  const uint64_t planned = static_cast<uint64_t>(n) * 4;
  uint64_t written = 0;
  LRL_OutRecord* rec =
      LRL_open_write_record(w->lrl_file_out, msg_begin, msg_end, planned, kSiteList);
  if (rec != nullptr) {
    written = LRL_write_bytes(rec, reinterpret_cast<char*>(buf), planned);
    if (LRL_close_write_record(rec) != 0) written = 0;
  }
  std::free(buf);
  if (written != planned) {
    recordio_report_file(
        w->file_name, "%s(%d): Error writing site list. Wrote %llu bytes expected %lu\n", who, me,
        static_cast<unsigned long long>(written), static_cast<unsigned long>(planned));
    return VORN_ERR_WRITE_SIZE;
  }
  return 0;
}

// The file header message; every failure is fatal.
void write_file_header(VORN_Writer* w, VORN_String* file_xml) {
  static const char* who = "VORN_write_file_header";
  const int me = w->layout->this_node;
  const bool master = me == w->layout->master_io_node;
  VORN_FileInfo* info = VORN_create_file_info(w->layout->latdim, w->layout->latsize, w->volfmt);
  if (info == nullptr) recordio_fail(who, me, "Can't create file info structure", w->file_name);
  if (master)
    write_encoded(w, 1, 0, kPrivateFileXml, who, "error writing private file XML",
                  [info](VORN_String* text) {
                    VORN_string_realloc(text, 1024);
                    VORN_encode_file_info(text, info);
                  });
  VORN_destroy_file_info(info);
  if (write_sitelist(w, master ? 0 : 1, master ? 0 : 1) != 0)
    recordio_fail(who, me, "error writing the site list", w->file_name);
  if (master) write_text(w, 0, 1, file_xml, kFileXml, who, "error writing the user file XML");
}

}  // namespace

VORN_Writer* VORN_open_write(VORN_String* file_xml, const char* path, int volfmt,
                             VORN_Layout* layout, VORN_WriteOptions* options) {
  static const char* who = "VORN_open_write";
  const int me = layout->this_node;
  const int mode = options ? options->mode : 1;
  // Appending would put a second file header inside the file, which no
  // reader can pass: refused.
  if (mode == 2) {
    recordio_report_file(path, "%s(%d): append mode is not supported for lattice record files\n",
                         who, me);
    return nullptr;
  }
  if (mode != 0 && mode != 1) {
    recordio_report_file(path, "%s(%d): bad file mode %d\n", who, me, mode);
    return nullptr;
  }
  if (volfmt != VORN_SINGLEFILE && volfmt != VORN_MULTIFILE && volfmt != VORN_PARTFILE) {
    recordio_report_file(path, "%s(%d): bad volfmt parameter %d\n", who, me, volfmt);
    return nullptr;
  }
  auto* w = static_cast<VORN_Writer*>(std::calloc(1, sizeof(VORN_Writer)));
  bool failed = w == nullptr;
  if (w != nullptr) {
    w->layout = create_layout(layout, who);
    failed = w->layout == nullptr;
  }
  if (!failed) {
    if (w->layout->number_of_nodes == 1) volfmt = VORN_SINGLEFILE;
    w->volfmt = volfmt;
    w->serpar = VORN_SERIAL;  // the parallel mode is written serially
    w->ildgstyle = options ? options->ildgstyle : 1;
    failed = !copy_ildg_lfn(w, options);
  }
  if (!failed && writes_file(volfmt, w->layout)) {
    w->file_name = VORN_filename_edit(path, volfmt, me);
    if (w->file_name != nullptr) w->lrl_file_out = LRL_open_write_file(w->file_name, mode);
    if (w->lrl_file_out == nullptr) {
      recordio_report_file(w->file_name, "%s(%d): failed to open file for writing\n",
                           "VORN_generic_open_write", me);
      failed = true;
    }
  }
  if (!failed && w->file_name == nullptr) {
    // A node that writes no file names the path in its messages.
    w->file_name = path ? strdup(path) : nullptr;
    failed = path != nullptr && w->file_name == nullptr;
  }
  if (!failed) {
    w->sites = create_sitelist(w->layout, volfmt, w->serpar, "VORN_generic_open_write");
    if (w->sites == nullptr) failed = true;
  }
  if (count_failures(failed) != 0) {
    if (w != nullptr) LRL_close_write_file(w->lrl_file_out);
    free_writer(w);
    return nullptr;
  }
  write_file_header(w, file_xml);
  return w;
}

int VORN_write_string(VORN_Writer* w, int msg_begin, int msg_end, VORN_String* s,
                      const char* lime_type) {
  const char* text = VORN_string_ptr(s);
  if (text == nullptr) text = "";
  // The text up to its NUL, and the NUL.
  const size_t length = strnlen(text, s->length ? s->length : 1);
  const uint64_t planned = static_cast<uint64_t>(length) + 1;
  uint64_t written = 0;
  LRL_OutRecord* rec =
      LRL_open_write_record(w->lrl_file_out, msg_begin, msg_end, planned, lime_type);
  if (rec != nullptr) {
    written = LRL_write_bytes(rec, text, length);
    written += LRL_write_bytes(rec, "", 1);
    if (LRL_close_write_record(rec) != 0) written = 0;
  }
  if (written != planned) {
    recordio_report_file(w->file_name, "%s(%d): bytes written %llu != planned rec_size %llu\n",
                         "VORN_write_string", w->layout->this_node,
                         static_cast<unsigned long long>(written),
                         static_cast<unsigned long long>(planned));
    return VORN_ERR_WRITE_SIZE;
  }
  return 0;
}

int VORN_write(VORN_Writer* w, VORN_RecordInfo* info, VORN_String* record_xml, DML_get_func get,
               size_t datum_size, int word_size, void* arg) {
  int status = write_record_info(w, info, record_xml, datum_size, word_size);
  if (status != 0) return status;
  const int me = w->layout->this_node;
  const int globaldata = VORN_get_globaldata(info);
  const int count = VORN_get_datacount(info);
  LRL_OutRecord* rec = open_write_field(w, globaldata, datum_size);
  DML_Checksum checksum;
  DML_checksum_init(&checksum);
  uint64_t nbytes;
  if (globaldata == VORN_GLOBAL)
    nbytes = static_cast<uint64_t>(DML_global_out(rec, get, count, datum_size, word_size, arg,
                                                  w->layout, w->volfmt, &checksum));
  else
    nbytes = DML_partition_out(rec, get, count, datum_size, word_size, arg, w->layout, w->sites,
                               w->volfmt, w->serpar, &checksum);
  close_write_field(rec, me);
  finish_record(w, &checksum, nbytes, globaldata, datum_size);
  return 0;
}

int VORN_close_write(VORN_Writer* w) {
  if (w == nullptr) return 0;
  const int me = w->layout->this_node;
  if (w->dml_record_out != nullptr || w->record != nullptr)
    recordio_fail("VORN_close_write", me, "a field written site by site was not closed",
                  w->file_name);
  if (w->lrl_file_out != nullptr && LRL_close_write_file(w->lrl_file_out) != 0) {
    recordio_report("%s(%d): error closing %s\n", "VORN_close_write", me,
                    w->file_name ? w->file_name : "the file");
    recordio_fail("VORN_close_write", me, "the file was not written whole", w->file_name);
  }
  w->lrl_file_out = nullptr;
  free_writer(w);
  return 0;
}

void VORN_reset_writer_ILDG_flags(VORN_Writer* w, VORN_WriteOptions* options) {
  if (options == nullptr) return;
  w->ildgstyle = options->ildgstyle;
  VORN_string_destroy(w->ildgLFN);
  w->ildgLFN = nullptr;
  copy_ildg_lfn(w, options);
}

uint32_t VORN_get_writer_last_checksuma(const VORN_Writer* w) { return w->last_checksum.suma; }
uint32_t VORN_get_writer_last_checksumb(const VORN_Writer* w) { return w->last_checksum.sumb; }

// ---- Site by site -----------------------------------------------------------------------

int VORN_init_write_field(VORN_Writer* w, VORN_RecordInfo* info, VORN_String* record_xml,
                          size_t datum_size, int word_size) {
  const int me = w->layout->this_node;
  if (VORN_get_globaldata(info) != VORN_FIELD) {
    recordio_report_file(w->file_name, "%s(%d): site-by-site writing is for field data\n",
                         "VORN_init_write_field", me);
    return VORN_ERR_WRITE_OPEN;
  }
  int status = write_record_info(w, info, record_xml, datum_size, word_size);
  if (status != 0) return status;
  w->record = open_write_field(w, VORN_FIELD, datum_size);
  w->dml_record_out = DML_partition_open_out(w->record, datum_size, 1, w->layout, w->sites,
                                             w->volfmt, w->serpar, nullptr);
  if (count_failures(w->dml_record_out == nullptr) != 0) {
    recordio_report_file(w->file_name, "%s(%d): Open record failed\n", "VORN_init_write_field", me);
    recordio_fail("VORN_init_write_field", me, "the record was begun but can't be written",
                  w->file_name);
  }
  w->record_datum_size = datum_size;
  return 0;
}

int VORN_seek_write_field_datum(VORN_Writer* w, uint32_t rank, DML_get_func get, int count,
                                size_t datum_size, int word_size, void* arg) {
  int status = DML_partition_sitedata_out(w->dml_record_out, get, rank, count, datum_size,
                                          word_size, arg, w->layout);
  if (status != 0)
    recordio_report_file(w->file_name, "%s(%d): Error writing site datum\n",
                         "VORN_seek_write_field_datum", w->layout->this_node);
  return status;
}

int VORN_close_write_field(VORN_Writer* w, uint64_t* nbytes) {
  const int me = w->layout->this_node;
  DML_Checksum checksum = w->dml_record_out ? w->dml_record_out->checksum : DML_Checksum{0, 0};
  uint64_t mine = DML_partition_close_out(w->dml_record_out);
  w->dml_record_out = nullptr;
  close_write_field(w->record, me);
  w->record = nullptr;
  uint64_t total = mine;
  DML_sum_uint64_t(&total);
  if (nbytes) *nbytes = total;
  // Every site must have been written once: the byte count says so.
  finish_record(w, &checksum, mine, VORN_FIELD, w->record_datum_size);
  return 0;
}
