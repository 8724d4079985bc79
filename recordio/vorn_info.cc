// The four info records of lattice record files (contracts in
// vorn_info.h): blank records, decoders and encoders of their texts,
// constructors, insertion with its checks, accessors and the comparisons a
// reader applies.
#include "vorn_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recordio_report.h"

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const char* const kIldgAttributes =
    "xmlns=\"http://www.lqcd.org/ildg\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.lqcd.org/ildg/filefmt.xsd\"";

template <typename Slot>
void blank(Slot* slot, const char* name) {
  std::memset(slot, 0, sizeof *slot);
  std::snprintf(slot->name, sizeof slot->name, "%s", name);
}

// Copies text into a value slot: 0, or VORN_ERR_MEMORY when it was cut.
int set_text(char* dest, const char* text, size_t limit) {
  size_t len = std::strlen(text);
  size_t keep = len < limit ? len : limit;
  std::memcpy(dest, text, keep);
  dest[keep] = '\0';
  return len > limit ? VORN_ERR_MEMORY : 0;
}

int insert_text(VORN_TagString* slot, const char* text) {
  if (text == nullptr) {
    slot->occur = 0;
    return VORN_ERR_BAD_ARG;
  }
  slot->occur = 1;
  return set_text(slot->value, text, VORN_MAXVALUESTRING - 1);
}

int insert_int(VORN_TagInt* slot, int value) {
  slot->value = value;
  slot->occur = 1;
  return 0;
}

int insert_nonzero(VORN_TagInt* slot, int value) {
  if (value == 0) {
    slot->occur = 0;
    return VORN_ERR_BAD_ARG;
  }
  return insert_int(slot, value);
}

// Steps 1 to 3 of every decoder: find the outer element and return its
// content in *content, or VORN_ERR_BAD_XML.
int outer_content(VORN_String* s, VORN_TagString* outer, const char** content) {
  const char* text = (s != nullptr && VORN_string_ptr(s) != nullptr) ? VORN_string_ptr(s) : "";
  char tag[VORN_MAXTAG];
  char value[VORN_MAXVALUESTRING];
  const char* left;
  const char* p = VORN_next_tag(text, tag, &left);
  if (std::strcmp(tag, "?xml") != 0) p = text;
  VORN_get_tag_value(p, tag, value);
  VORN_decode_as_string(tag, value, outer);
  if (VORN_check_string_occur(outer) != 0) return VORN_ERR_BAD_XML;
  *content = outer->value;
  return 0;
}

// Step 3 of every encoder: declaration and outer element into the string.
void write_text(VORN_String* s, VORN_TagString* outer, const char* who, const char* what) {
  VORN_string_realloc(s, 1024);
  char* buf = VORN_string_ptr(s);
  int budget = 1024 - 1;
  size_t decl = std::strlen(kDeclaration);
  if (static_cast<size_t>(budget) < decl) {
    recordio_report("%s: %s overflow\n", who, what);
    return;
  }
  char* end = VORN_strncat(buf, kDeclaration, &budget);
  VORN_encode_as_string(end, outer, &budget);
}

}  // namespace

// ---- Blank records ------------------------------------------------------------------------

void VORN_blank_file_info(VORN_FileInfo* info) {
  blank(&info->version, "version");
  blank(&info->spacetime, "spacetime");
  blank(&info->dims, "dims");
  blank(&info->volfmt, "volfmt");
  blank(&info->multifile, "multifile");
}

void VORN_blank_record_info(VORN_RecordInfo* info) {
  blank(&info->version, "version");
  blank(&info->date, "date");
  blank(&info->globaldata, "globaldata");
  blank(&info->datatype, "datatype");
  blank(&info->precision, "precision");
  blank(&info->colors, "colors");
  blank(&info->spins, "spins");
  blank(&info->typesize, "typesize");
  blank(&info->datacount, "datacount");
}

void VORN_blank_checksum_info(VORN_ChecksumInfo* info) {
  blank(&info->version, "version");
  blank(&info->suma, "suma");
  blank(&info->sumb, "sumb");
}

void VORN_blank_ildg_format_info(VORN_ILDGFormatInfo* info) {
  blank(&info->version, "version");
  blank(&info->field, "field");
  blank(&info->precision, "precision");
  blank(&info->lx, "lx");
  blank(&info->ly, "ly");
  blank(&info->lz, "lz");
  blank(&info->lt, "lt");
}

void VORN_blank_file_wrapper(VORN_TagString* outer) { blank(outer, "trelvoFile"); }
void VORN_blank_record_wrapper(VORN_TagString* outer) { blank(outer, "trelvoRecord"); }
void VORN_blank_checksum_wrapper(VORN_TagString* outer) { blank(outer, "trelvoChecksum"); }
void VORN_blank_ildgformat_wrapper(VORN_TagString* outer) {
  blank(outer, "ildgFormat");
  std::snprintf(outer->attr, sizeof outer->attr, "%s", kIldgAttributes);
}

// ---- Decoding ------------------------------------------------------------------------------

int VORN_decode_file_info(VORN_FileInfo* info, VORN_String* s) {
  VORN_blank_file_info(info);
  VORN_TagString outer;
  VORN_blank_file_wrapper(&outer);
  const char* p;
  if (outer_content(s, &outer, &p) != 0) return VORN_ERR_BAD_XML;
  char tag[VORN_MAXTAG], value[VORN_MAXVALUESTRING];
  while (*p != '\0') {
    p = VORN_get_tag_value(p, tag, value);
    VORN_decode_as_string(tag, value, &info->version);
    VORN_decode_as_int(tag, value, &info->spacetime);
    VORN_decode_as_intlist(tag, value, &info->dims);
    VORN_decode_as_int(tag, value, &info->volfmt);
    VORN_decode_as_int(tag, value, &info->multifile);
  }
  int errors = VORN_check_string_occur(&info->version) + VORN_check_int_occur(&info->spacetime) +
               VORN_check_intarray_occur(&info->dims) + VORN_check_int_occur(&info->volfmt);
  if (info->spacetime.value != info->dims.n) {
    recordio_report("VORN_decode_file_info: mismatch in spacetime dimensions\n");
    ++errors;
  }
  // Version 1.0 texts give the volume format by their "multifile" element.
  if (std::strcmp(info->version.value, "1.0") == 0) {
    info->volfmt.value = (info->multifile.occur && info->multifile.value == 1) ? 0 : 1;
    info->volfmt.occur = 1;
  }
  return errors;
}

int VORN_decode_record_info(VORN_RecordInfo* info, VORN_String* s) {
  VORN_blank_record_info(info);
  VORN_TagString outer;
  VORN_blank_record_wrapper(&outer);
  const char* p;
  if (outer_content(s, &outer, &p) != 0) return VORN_ERR_BAD_XML;
  char tag[VORN_MAXTAG], value[VORN_MAXVALUESTRING];
  while (*p != '\0') {
    p = VORN_get_tag_value(p, tag, value);
    VORN_decode_as_string(tag, value, &info->version);
    VORN_decode_as_string(tag, value, &info->date);
    VORN_decode_as_int(tag, value, &info->globaldata);
    VORN_decode_as_string(tag, value, &info->datatype);
    VORN_decode_as_string(tag, value, &info->precision);
    VORN_decode_as_int(tag, value, &info->colors);
    VORN_decode_as_int(tag, value, &info->spins);
    VORN_decode_as_int(tag, value, &info->typesize);
    VORN_decode_as_int(tag, value, &info->datacount);
  }
  if (info->globaldata.occur == 0) {
    recordio_report("VORN_decode_record_info: Using default value for missing tag\n");
    info->globaldata.value = 0;
    info->globaldata.occur = 1;
  }
  return VORN_check_string_occur(&info->version) + VORN_check_int_occur(&info->globaldata) +
         VORN_check_string_occur(&info->datatype) + VORN_check_string_occur(&info->precision) +
         VORN_check_int_occur(&info->typesize) + VORN_check_int_occur(&info->datacount);
}

int VORN_decode_checksum_info(VORN_ChecksumInfo* info, VORN_String* s) {
  VORN_blank_checksum_info(info);
  VORN_TagString outer;
  VORN_blank_checksum_wrapper(&outer);
  const char* p;
  if (outer_content(s, &outer, &p) != 0) return VORN_ERR_BAD_XML;
  char tag[VORN_MAXTAG], value[VORN_MAXVALUESTRING];
  while (*p != '\0') {
    p = VORN_get_tag_value(p, tag, value);
    VORN_decode_as_string(tag, value, &info->version);
    VORN_decode_as_hex32(tag, value, &info->suma);
    VORN_decode_as_hex32(tag, value, &info->sumb);
  }
  return VORN_check_string_occur(&info->version) + VORN_check_hex32_occur(&info->suma) +
         VORN_check_hex32_occur(&info->sumb);
}

int VORN_decode_ILDG_format_info(VORN_ILDGFormatInfo* info, VORN_String* s) {
  VORN_blank_ildg_format_info(info);
  VORN_TagString outer;
  VORN_blank_ildgformat_wrapper(&outer);
  const char* p;
  if (outer_content(s, &outer, &p) != 0) return VORN_ERR_BAD_XML;
  char tag[VORN_MAXTAG], value[VORN_MAXVALUESTRING];
  while (*p != '\0') {
    p = VORN_get_tag_value(p, tag, value);
    VORN_decode_as_string(tag, value, &info->version);
    VORN_decode_as_string(tag, value, &info->field);
    VORN_decode_as_int(tag, value, &info->precision);
    VORN_decode_as_int(tag, value, &info->lx);
    VORN_decode_as_int(tag, value, &info->ly);
    VORN_decode_as_int(tag, value, &info->lz);
    VORN_decode_as_int(tag, value, &info->lt);
  }
  return VORN_check_string_occur(&info->version) + VORN_check_string_occur(&info->field) +
         VORN_check_int_occur(&info->precision) + VORN_check_int_occur(&info->lx) +
         VORN_check_int_occur(&info->ly) + VORN_check_int_occur(&info->lz) +
         VORN_check_int_occur(&info->lt);
}

// ---- Encoding -------------------------------------------------------------------------------

int VORN_insert_file_tag_string(VORN_TagString* outer, const char* body) {
  return insert_text(outer, body);
}
int VORN_insert_record_tag_string(VORN_TagString* outer, const char* body) {
  return insert_text(outer, body);
}
int VORN_insert_checksum_tag_string(VORN_TagString* outer, const char* body) {
  return insert_text(outer, body);
}
int VORN_insert_ildgformat_tag_string(VORN_TagString* outer, const char* body) {
  return insert_text(outer, body);
}
char* VORN_get_file_info_tag_string(VORN_TagString* outer) { return outer->value; }
char* VORN_get_record_info_tag_string(VORN_TagString* outer) { return outer->value; }
char* VORN_get_checksum_info_tag_string(VORN_TagString* outer) { return outer->value; }
char* VORN_get_ildgformat_info_tag_string(VORN_TagString* outer) { return outer->value; }

int VORN_encode_file_info(VORN_String* s, const VORN_FileInfo* info) {
  char body[VORN_MAXVALUESTRING + 1] = "";
  int budget = VORN_MAXVALUESTRING;
  char* end = body;
  end = VORN_encode_as_string(end, &info->version, &budget);
  end = VORN_encode_as_int(end, &info->spacetime, &budget);
  end = VORN_encode_as_intlist(end, &info->dims, info->spacetime.value, &budget);
  VORN_encode_as_int(end, &info->volfmt, &budget);
  VORN_TagString outer;
  VORN_blank_file_wrapper(&outer);
  VORN_insert_file_tag_string(&outer, body);
  write_text(s, &outer, "VORN_encode_file_info", "file_string");
  return 0;
}

int VORN_encode_record_info(VORN_String* s, const VORN_RecordInfo* info) {
  char body[VORN_MAXVALUESTRING + 1] = "";
  int budget = VORN_MAXVALUESTRING;
  char* end = body;
  end = VORN_encode_as_string(end, &info->version, &budget);
  end = VORN_encode_as_string(end, &info->date, &budget);
  end = VORN_encode_as_int(end, &info->globaldata, &budget);
  end = VORN_encode_as_string(end, &info->datatype, &budget);
  end = VORN_encode_as_string(end, &info->precision, &budget);
  end = VORN_encode_as_int(end, &info->colors, &budget);
  end = VORN_encode_as_int(end, &info->spins, &budget);
  end = VORN_encode_as_int(end, &info->typesize, &budget);
  VORN_encode_as_int(end, &info->datacount, &budget);
  VORN_TagString outer;
  VORN_blank_record_wrapper(&outer);
  VORN_insert_record_tag_string(&outer, body);
  write_text(s, &outer, "VORN_encode_record_info", "record_string");
  return 0;
}

int VORN_encode_checksum_info(VORN_String* s, const VORN_ChecksumInfo* info) {
  char body[VORN_MAXVALUESTRING + 1] = "";
  int budget = VORN_MAXVALUESTRING;
  char* end = body;
  end = VORN_encode_as_string(end, &info->version, &budget);
  end = VORN_encode_as_hex32(end, &info->suma, &budget);
  VORN_encode_as_hex32(end, &info->sumb, &budget);
  VORN_TagString outer;
  VORN_blank_checksum_wrapper(&outer);
  VORN_insert_checksum_tag_string(&outer, body);
  write_text(s, &outer, "VORN_encode_checksum_info", "checksum_string");
  return 0;
}

int VORN_encode_ILDG_format_info(VORN_String* s, const VORN_ILDGFormatInfo* info) {
  char body[VORN_MAXVALUESTRING + 1] = "";
  int budget = VORN_MAXVALUESTRING;
  char* end = body;
  end = VORN_encode_as_string(end, &info->version, &budget);
  end = VORN_encode_as_string(end, &info->field, &budget);
  end = VORN_encode_as_int(end, &info->precision, &budget);
  end = VORN_encode_as_int(end, &info->lx, &budget);
  end = VORN_encode_as_int(end, &info->ly, &budget);
  end = VORN_encode_as_int(end, &info->lz, &budget);
  VORN_encode_as_int(end, &info->lt, &budget);
  VORN_TagString outer;
  VORN_blank_ildgformat_wrapper(&outer);
  VORN_insert_ildgformat_tag_string(&outer, body);
  write_text(s, &outer, "VORN_encode_ildg_format_info", "ildg_string");
  return 0;
}

// ---- Construction -------------------------------------------------------------------------

void VORN_date_string(time_t when, char* buf, size_t size) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct tm t;
  if (gmtime_r(&when, &t) == nullptr) {
    std::snprintf(buf, size, "%s", "Thu Jan  1 00:00:00 1970\n");
    return;
  }
  std::snprintf(buf, size, "%s %s %2d %02d:%02d:%02d %d\n", days[t.tm_wday % 7],
                months[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

VORN_FileInfo* VORN_create_file_info(int spacetime, const int* dims, int volfmt) {
  auto* info = static_cast<VORN_FileInfo*>(std::malloc(sizeof(VORN_FileInfo)));
  if (info == nullptr) return nullptr;
  VORN_blank_file_info(info);
  VORN_insert_file_version(info, "1.1");
  VORN_insert_spacetime_dims(info, spacetime, dims);
  VORN_insert_volfmt(info, volfmt);
  return info;
}

void VORN_destroy_file_info(VORN_FileInfo* info) { std::free(info); }

VORN_RecordInfo* VORN_create_record_info(int globaldata, const char* datatype,
                                         const char* precision, int colors, int spins, int typesize,
                                         int datacount) {
  auto* info = static_cast<VORN_RecordInfo*>(std::malloc(sizeof(VORN_RecordInfo)));
  if (info == nullptr) return nullptr;
  VORN_blank_record_info(info);
  char date[64];
  VORN_date_string(time(nullptr), date, sizeof date);
  VORN_insert_record_version(info, "1.0");
  VORN_insert_record_date(info, date);
  VORN_insert_globaldata(info, globaldata);
  VORN_insert_datatype(info, datatype);
  VORN_insert_precision(info, precision);
  VORN_insert_colors(info, colors);
  VORN_insert_spins(info, spins);
  VORN_insert_typesize(info, typesize);
  VORN_insert_datacount(info, datacount);
  return info;
}

void VORN_destroy_record_info(VORN_RecordInfo* info) { std::free(info); }

VORN_ChecksumInfo* VORN_create_checksum_info(uint32_t suma, uint32_t sumb) {
  auto* info = static_cast<VORN_ChecksumInfo*>(std::malloc(sizeof(VORN_ChecksumInfo)));
  if (info == nullptr) return nullptr;
  VORN_blank_checksum_info(info);
  VORN_insert_checksum_version(info, "1.0");
  VORN_insert_suma_sumb(info, suma, sumb);
  return info;
}

void VORN_destroy_checksum_info(VORN_ChecksumInfo* info) { std::free(info); }

VORN_ILDGFormatInfo* VORN_create_ildg_format_info(int precision, const int* dims) {
  auto* info = static_cast<VORN_ILDGFormatInfo*>(std::malloc(sizeof(VORN_ILDGFormatInfo)));
  if (info == nullptr) return nullptr;
  VORN_blank_ildg_format_info(info);
  VORN_insert_ildgformat_version(info, "1.0");
  VORN_insert_ildgformat_field(info, "su3gauge");
  if (precision != 0) VORN_insert_ildgformat_precision(info, precision);
  if (dims != nullptr) {
    VORN_insert_ildgformat_lx(info, dims[0]);
    VORN_insert_ildgformat_ly(info, dims[1]);
    VORN_insert_ildgformat_lz(info, dims[2]);
    VORN_insert_ildgformat_lt(info, dims[3]);
  }
  return info;
}

void VORN_destroy_ildg_format_info(VORN_ILDGFormatInfo* info) { std::free(info); }

// ---- Insertion --------------------------------------------------------------------------------

int VORN_insert_file_version(VORN_FileInfo* info, const char* version) {
  return insert_text(&info->version, version);
}

int VORN_insert_spacetime_dims(VORN_FileInfo* info, int spacetime, const int* dims) {
  info->spacetime.occur = 0;
  info->dims.occur = 0;
  if (spacetime <= 0 || dims == nullptr) return VORN_ERR_BAD_ARG;
  if (spacetime > VORN_MAXINTARRAY) {
    recordio_report("VORN_insert_spacetime_dims: spacetime %d exceeds max %d\n", spacetime,
                    VORN_MAXINTARRAY);
    return VORN_ERR_BAD_ARG;
  }
  insert_int(&info->spacetime, spacetime);
  for (int i = 0; i < spacetime; ++i) info->dims.value[i] = dims[i];
  info->dims.n = spacetime;
  info->dims.occur = 1;
  return 0;
}

int VORN_insert_volfmt(VORN_FileInfo* info, int volfmt) {
  if (volfmt > 2) {
    recordio_report("VORN_insert_volfmt: Bad volfmt parameter %d\n", volfmt);
    info->volfmt.occur = 0;
    return VORN_ERR_BAD_ARG;
  }
  return insert_int(&info->volfmt, volfmt);
}

int VORN_insert_record_version(VORN_RecordInfo* info, const char* version) {
  return insert_text(&info->version, version);
}

int VORN_insert_record_date(VORN_RecordInfo* info, const char* date) {
  if (date == nullptr) {
    info->date.occur = 0;
    return VORN_ERR_BAD_ARG;
  }
  // "UTC" takes the last three characters of the slot.
  int status = set_text(info->date.value, date, VORN_MAXVALUESTRING - 4);
  size_t n = std::strlen(info->date.value);
  if (n > 0 && info->date.value[n - 1] == '\n') info->date.value[n - 1] = ' ';
  std::strcat(info->date.value, "UTC");
  info->date.occur = 1;
  return status;
}

int VORN_insert_globaldata(VORN_RecordInfo* info, int globaldata) {
  return insert_int(&info->globaldata, globaldata);
}
int VORN_insert_datatype(VORN_RecordInfo* info, const char* datatype) {
  return insert_text(&info->datatype, datatype);
}
int VORN_insert_precision(VORN_RecordInfo* info, const char* precision) {
  return insert_text(&info->precision, precision);
}
int VORN_insert_colors(VORN_RecordInfo* info, int colors) {
  return insert_nonzero(&info->colors, colors);
}
int VORN_insert_spins(VORN_RecordInfo* info, int spins) {
  return insert_nonzero(&info->spins, spins);
}
int VORN_insert_typesize(VORN_RecordInfo* info, int typesize) {
  return insert_nonzero(&info->typesize, typesize);
}
int VORN_insert_datacount(VORN_RecordInfo* info, int datacount) {
  return insert_nonzero(&info->datacount, datacount);
}

int VORN_insert_checksum_version(VORN_ChecksumInfo* info, const char* version) {
  return insert_text(&info->version, version);
}

int VORN_insert_suma_sumb(VORN_ChecksumInfo* info, uint32_t suma, uint32_t sumb) {
  // Presence is the occurrence count: a word of 0 is a checksum word.
  info->suma.value = suma;
  info->suma.occur = 1;
  info->sumb.value = sumb;
  info->sumb.occur = 1;
  return 0;
}

int VORN_insert_ildgformat_version(VORN_ILDGFormatInfo* info, const char* version) {
  return insert_text(&info->version, version);
}
int VORN_insert_ildgformat_field(VORN_ILDGFormatInfo* info, const char* field) {
  return insert_text(&info->field, field);
}
int VORN_insert_ildgformat_precision(VORN_ILDGFormatInfo* info, int precision) {
  return insert_int(&info->precision, precision);
}
int VORN_insert_ildgformat_lx(VORN_ILDGFormatInfo* info, int lx) {
  return insert_int(&info->lx, lx);
}
int VORN_insert_ildgformat_ly(VORN_ILDGFormatInfo* info, int ly) {
  return insert_int(&info->ly, ly);
}
int VORN_insert_ildgformat_lz(VORN_ILDGFormatInfo* info, int lz) {
  return insert_int(&info->lz, lz);
}
int VORN_insert_ildgformat_lt(VORN_ILDGFormatInfo* info, int lt) {
  return insert_int(&info->lt, lt);
}

// ---- Access ------------------------------------------------------------------------------------

char* VORN_get_file_version(VORN_FileInfo* info) { return info->version.value; }
int VORN_get_spacetime(const VORN_FileInfo* info) { return info->spacetime.value; }
int* VORN_get_dims(VORN_FileInfo* info) { return info->dims.value; }
int VORN_get_volfmt(const VORN_FileInfo* info) { return info->volfmt.value; }
int VORN_get_multifile(const VORN_FileInfo* info) { return info->multifile.value; }
int VORN_defined_spacetime(const VORN_FileInfo* info) { return info->spacetime.occur; }
int VORN_defined_dims(const VORN_FileInfo* info) { return info->dims.occur; }
int VORN_defined_volfmt(const VORN_FileInfo* info) { return info->volfmt.occur; }

int VORN_get_globaldata(const VORN_RecordInfo* info) { return info->globaldata.value; }
char* VORN_get_datatype(VORN_RecordInfo* info) { return info->datatype.value; }
char* VORN_get_precision(VORN_RecordInfo* info) { return info->precision.value; }
char* VORN_get_record_date(VORN_RecordInfo* info) { return info->date.value; }
int VORN_get_colors(const VORN_RecordInfo* info) { return info->colors.value; }
int VORN_get_spins(const VORN_RecordInfo* info) { return info->spins.value; }
int VORN_get_typesize(const VORN_RecordInfo* info) { return info->typesize.value; }
int VORN_get_datacount(const VORN_RecordInfo* info) { return info->datacount.value; }
int VORN_defined_globaldata(const VORN_RecordInfo* info) { return info->globaldata.occur; }
int VORN_defined_datatype(const VORN_RecordInfo* info) { return info->datatype.occur; }
int VORN_defined_precision(const VORN_RecordInfo* info) { return info->precision.occur; }
int VORN_defined_colors(const VORN_RecordInfo* info) { return info->colors.occur; }
int VORN_defined_spins(const VORN_RecordInfo* info) { return info->spins.occur; }
int VORN_defined_typesize(const VORN_RecordInfo* info) { return info->typesize.occur; }
int VORN_defined_datacount(const VORN_RecordInfo* info) { return info->datacount.occur; }

namespace {
void set_string(VORN_TagString* slot, const char* text) {
  set_text(slot->value, text ? text : "", VORN_MAXVALUESTRING - 1);
  slot->occur = 1;
}
}  // namespace

void VORN_set_globaldata(VORN_RecordInfo* info, int v) { insert_int(&info->globaldata, v); }
void VORN_set_datatype(VORN_RecordInfo* info, const char* t) { set_string(&info->datatype, t); }
void VORN_set_precision(VORN_RecordInfo* info, const char* t) { set_string(&info->precision, t); }
void VORN_set_record_date(VORN_RecordInfo* info, const char* t) { set_string(&info->date, t); }
void VORN_set_colors(VORN_RecordInfo* info, int v) { insert_int(&info->colors, v); }
void VORN_set_spins(VORN_RecordInfo* info, int v) { insert_int(&info->spins, v); }
void VORN_set_typesize(VORN_RecordInfo* info, int v) { insert_int(&info->typesize, v); }
void VORN_set_datacount(VORN_RecordInfo* info, int v) { insert_int(&info->datacount, v); }

uint32_t VORN_get_suma(const VORN_ChecksumInfo* info) { return info->suma.value; }
uint32_t VORN_get_sumb(const VORN_ChecksumInfo* info) { return info->sumb.value; }
int VORN_defined_suma(const VORN_ChecksumInfo* info) { return info->suma.occur; }
int VORN_defined_sumb(const VORN_ChecksumInfo* info) { return info->sumb.occur; }

char* VORN_get_ildgformat_field(VORN_ILDGFormatInfo* info) { return info->field.value; }
int VORN_get_ildgformat_precision(const VORN_ILDGFormatInfo* info) { return info->precision.value; }
int VORN_get_ildgformat_lx(const VORN_ILDGFormatInfo* info) { return info->lx.value; }
int VORN_get_ildgformat_ly(const VORN_ILDGFormatInfo* info) { return info->ly.value; }
int VORN_get_ildgformat_lz(const VORN_ILDGFormatInfo* info) { return info->lz.value; }
int VORN_get_ildgformat_lt(const VORN_ILDGFormatInfo* info) { return info->lt.value; }

// ---- Comparison ---------------------------------------------------------------------------------

int VORN_compare_file_info(const VORN_FileInfo* found, const VORN_FileInfo* expected,
                           const char* name, int node) {
  if (expected->spacetime.occur &&
      (!found->spacetime.occur || found->spacetime.value != expected->spacetime.value)) {
    recordio_report("%s(%d):Spacetime dimension mismatch expected %d found %d \n", name, node,
                    expected->spacetime.value, found->spacetime.occur ? found->spacetime.value : 0);
    return VORN_ERR_FILE_INFO;
  }
  if (expected->dims.occur) {
    if (!found->dims.occur) {
      recordio_report("%s(%d):Dimensions missing\n", name, node);
      return VORN_ERR_FILE_INFO;
    }
    int n = expected->spacetime.value;
    if (n > VORN_MAXINTARRAY) n = VORN_MAXINTARRAY;
    if (n < 0) n = 0;
    bool same = true;
    for (int i = 0; i < n; ++i)
      if (found->dims.value[i] != expected->dims.value[i]) same = false;
    if (!same) {
      recordio_report("%s(%d): lattice dimensions do not match\n", name, node);
      recordio_report("Expected ");
      for (int i = 0; i < n; ++i) recordio_report(" %d", expected->dims.value[i]);
      recordio_report("\nFound   ");
      for (int i = 0; i < found->dims.n && i < VORN_MAXINTARRAY; ++i)
        recordio_report(" %d", found->dims.value[i]);
      recordio_report("\n");
      return VORN_ERR_FILE_INFO;
    }
  }
  if (expected->volfmt.occur && !found->volfmt.occur && expected->volfmt.value != 0) {
    recordio_report("%s(%d):Volfmt parameter mismatch: expected %d found %d \n", name, node,
                    expected->volfmt.value, 0);
    return VORN_ERR_FILE_INFO;
  }
  return 0;
}

int VORN_compare_record_info(const VORN_RecordInfo* found, const VORN_RecordInfo* expected) {
  static const char* who = "VORN_compare_record_info";
  auto int_differs = [](const VORN_TagInt& f, const VORN_TagInt& e) {
    return e.occur && (!f.occur || f.value != e.value);
  };
  auto text_differs = [](const VORN_TagString& f, const VORN_TagString& e) {
    return e.occur && (!f.occur || std::strncmp(f.value, e.value, VORN_MAXVALUESTRING) != 0);
  };
  if (int_differs(found->globaldata, expected->globaldata)) {
    recordio_report("%s:Globaldata flag mismatch expected %d found %d \n", who,
                    expected->globaldata.value, found->globaldata.value);
    return VORN_ERR_RECORD_INFO;
  }
  if (text_differs(found->datatype, expected->datatype)) {
    recordio_report("%s:Datatype mismatch expected %s found %s \n", who, expected->datatype.value,
                    found->datatype.value);
    return VORN_ERR_RECORD_INFO;
  }
  if (text_differs(found->precision, expected->precision)) {
    recordio_report("%s:Precision mismatch expected %s found %s \n", who, expected->precision.value,
                    found->precision.value);
    return VORN_ERR_RECORD_INFO;
  }
  if (int_differs(found->colors, expected->colors)) {
    recordio_report("%s:Colors mismatch expected %d found %d \n", who, expected->colors.value,
                    found->colors.value);
    return VORN_ERR_RECORD_INFO;
  }
  if (int_differs(found->spins, expected->spins)) {
    recordio_report("%s:Spins mismatch expected %d found %d \n", who, expected->spins.value,
                    found->spins.value);
    return VORN_ERR_RECORD_INFO;
  }
  if (int_differs(found->typesize, expected->typesize)) {
    recordio_report("%s:Typesize mismatch expected %d found %d \n", who, expected->typesize.value,
                    found->typesize.value);
    return VORN_ERR_RECORD_INFO;
  }
  if (int_differs(found->datacount, expected->datacount)) {
    recordio_report("%s:Datacount mismatch expected %d found %d \n", who, expected->datacount.value,
                    found->datacount.value);
    return VORN_ERR_RECORD_INFO;
  }
  return 0;
}

int VORN_compare_checksum_info(const VORN_ChecksumInfo* found, const VORN_ChecksumInfo* expected,
                               const char* name, int node) {
  if (!found->suma.occur || !found->sumb.occur) {
    recordio_report("%s(%d): checksum info missing\n", name, node);
    return VORN_ERR_CHECKSUM_MISSING;
  }
  if (found->suma.value == expected->suma.value && found->sumb.value == expected->sumb.value &&
      expected->suma.occur && expected->sumb.occur) {
    if (VORN_verbosity() > 3)
      recordio_report("%s(%d): Checksums %x %x OK\n", name, node, found->suma.value,
                      found->sumb.value);
    return 0;
  }
  recordio_report("%s(%d): Checksum mismatch.  Found %x %x.  Expected %x %x\n", name, node,
                  found->suma.value, found->sumb.value, expected->suma.value, expected->sumb.value);
  return VORN_ERR_CHECKSUM;
}
