// The four info records of lattice record files (contracts in
// vorn_info.h): blank records, decoders and encoders of their texts,
// constructors, insertion with its checks, accessors and the comparisons a
// reader applies.
#include "vorn_info.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "recordio_report.h"

namespace {

// Turns four kinds of info record into short XML texts and back, and builds, fills, reads and
// compares them. A static table per kind lists the slots, and blank_fields, scan_fields,
// count_missing and encode_fields walk it, so a change to a table changes blanking, decoding,
// checking and writing together. An info must be blanked before anything is inserted, which the
// create functions and the decoders do themselves. Each slot carries a value and an occurrence
// count; the count, not the value, says whether the field is there, and the comparisons skip what
// the expected info leaves out.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The three literals join into one string, so the blanks at the ends of the first two are what
// separates the attributes.
const char* const kIldgAttributes =
    "xmlns=\"http://www.lqcd.org/ildg\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.lqcd.org/ildg/filefmt.xsd\"";

template <typename Slot>
void blank(Slot* slot, const char* name) {
  // Zeroing the whole slot sets its occurrence count to 0 and its value to empty. The name has to
  // be written afterwards or it would be wiped too.
  std::memset(slot, 0, sizeof *slot);
  std::snprintf(slot->name, sizeof slot->name, "%s", name);
}

// Copies text into a value slot: 0, or VORN_ERR_MEMORY when it was cut.
int set_text(char* dest, const char* text, size_t limit) {
  size_t len = std::strlen(text);
  // The limit counts characters without the terminator, so dest needs room for limit + 1 bytes.
  // With a limit of 10, a text of 12 characters keeps its first 10 and the call returns
  // VORN_ERR_MEMORY.
  size_t keep = len < limit ? len : limit;
  std::memcpy(dest, text, keep);
  dest[keep] = '\0';
  return len > limit ? VORN_ERR_MEMORY : 0;
}

// A null text marks the slot absent but leaves its old value in place. A text that is too long is
// stored cut and still counts as present, so VORN_ERR_MEMORY does not mean that the slot is empty.
int insert_text(VORN_TagString* slot, const char* text) {
  if (text == nullptr) {
    slot->occur = 0;
    return VORN_ERR_BAD_ARG;
  }
  slot->occur = 1;
  return set_text(slot->value, text, VORN_MAXVALUESTRING - 1);
}

// Takes any value, 0 included, and marks the slot present. Fields for which 0 means "not given" go
// through insert_nonzero instead.
int insert_int(VORN_TagInt* slot, int value) {
  slot->value = value;
  slot->occur = 1;
  return 0;
}

// A 0 makes the slot absent without touching its value, so a getter may still return the earlier
// number afterwards; the occurrence count is what tells.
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
  // A null string is read as an empty text, which then fails like any text without the outer
  // element.
  const char* text = (s != nullptr && VORN_string_ptr(s) != nullptr) ? VORN_string_ptr(s) : "";
  char tag[VORN_MAXTAG];
  char value[VORN_MAXVALUESTRING];
  const char* left;
  const char* p = VORN_next_tag(text, tag, &left);
  // The declaration is optional: when the first tag is not "?xml", the scan goes back to the start
  // so that this tag is read again as the outer element.
  if (std::strcmp(tag, "?xml") != 0) p = text;
  VORN_get_tag_value(p, tag, value);
  // The slot must already carry its tag name, which the wrapper blanking functions give it. The
  // content returned points into this slot and lives only as long as it does.
  VORN_decode_as_string(tag, value, outer);
  if (VORN_check_string_occur(outer) != 0) return VORN_ERR_BAD_XML;
  *content = outer->value;
  return 0;
}

// Step 3 of every encoder: declaration and outer element into the string.
void write_text(VORN_String* s, VORN_TagString* outer, const char* who, const char* what) {
  VORN_string_realloc(s, 1024);
  char* buf = VORN_string_ptr(s);
  // One of the 1024 bytes is kept for the terminator. The declaration has 38 characters, which
  // leaves 985 for the outer element with its tags and attributes.
  int budget = 1024 - 1;
  size_t decl = std::strlen(kDeclaration);
  if (static_cast<size_t>(budget) < decl) {
    recordio_report("%s: %s overflow\n", who, what);
    return;
  }
  char* end = VORN_strncat(buf, kDeclaration, &budget);
  VORN_encode_as_string(end, outer, &budget);
}

// ---- The fields of an info record ------------------------------------------------------
// Each info record is described by a table of its slots in record order:
// the table drives blanking, decoding, the occurrence checks and encoding,
// so the four records share one decoder and one encoder.

enum class Kind { kString, kInt, kHex32, kIntList };

// What the decoder and encoder do with a field.
enum class Use {
  kRequired,  // written; a decoded text must hold it exactly once
  kOptional,  // written; a decoded text may lack it
  kReadOnly   // taken from a text when there, never written
};

// One row of a table. The offset finds the slot inside the info record and the kind decides the
// type it is cast to, so a kind that does not match the member's real type makes visit read and
// write the wrong layout.
struct Field {
  Kind kind;
  size_t offset;     // of the slot within its info record
  const char* name;  // the element's tag
  Use use;
  size_t count_of = 0;  // kIntList: offset of the int slot giving the count written
};

// Everything the shared routines need to know about one kind of info record. The rows are static
// tables that the shape only points to.
struct InfoShape {
  // Gives a fresh outer slot its tag name; scan_fields uses it to recognise the element and
  // encode_fields to write it.
  void (*blank_outer)(VORN_TagString*);
  const Field* fields;
  size_t n;
  const char* encoder;  // names in the encoder's overflow line
  const char* text;
};

// The slot type T as seen through an info pointer of type Info*.
template <typename Info, typename T>
using SlotOf = std::conditional_t<std::is_const<Info>::value, const T, T>*;

// Calls visit_slot with the field's slot as a pointer to its own slot type
// (const when info is).
template <typename Info, typename Visit>
decltype(auto) visit(Info* info, const Field& f, Visit visit_slot) {
  using Byte = std::conditional_t<std::is_const<Info>::value, const char, char>;
  // offsetof counts bytes, so the step is made on a char pointer before the cast to the slot's
  // type.
  Byte* at = static_cast<Byte*>(info) + f.offset;
  switch (f.kind) {
    case Kind::kInt:
      return visit_slot(reinterpret_cast<SlotOf<Info, VORN_TagInt>>(at));
    case Kind::kHex32:
      return visit_slot(reinterpret_cast<SlotOf<Info, VORN_TagHex32>>(at));
    case Kind::kIntList:
      return visit_slot(reinterpret_cast<SlotOf<Info, VORN_TagIntList>>(at));
    case Kind::kString:
      // Text slots leave the switch for the return at the end, which gives the function a result
      // on every path. All the returns must yield the same type, since decltype(auto) deduces just
      // one: void for decoding, int for checking, char* for encoding.
      break;
  }
  return visit_slot(reinterpret_cast<SlotOf<Info, VORN_TagString>>(at));
}

// The element functions of each slot type, by overload.
void decode_slot(const char* tag, const char* value, VORN_TagString* s) {
  VORN_decode_as_string(tag, value, s);
}
void decode_slot(const char* tag, const char* value, VORN_TagInt* s) {
  VORN_decode_as_int(tag, value, s);
}
void decode_slot(const char* tag, const char* value, VORN_TagHex32* s) {
  VORN_decode_as_hex32(tag, value, s);
}
void decode_slot(const char* tag, const char* value, VORN_TagIntList* s) {
  VORN_decode_as_intlist(tag, value, s);
}
// These results are added up by count_missing, so 0 has to stand for a slot in order.
int check_slot(const VORN_TagString* s) { return VORN_check_string_occur(s); }
int check_slot(const VORN_TagInt* s) { return VORN_check_int_occur(s); }
int check_slot(const VORN_TagHex32* s) { return VORN_check_hex32_occur(s); }
int check_slot(const VORN_TagIntList* s) { return VORN_check_intarray_occur(s); }
// The unnamed int is the number of list values. Only the list overload uses it; the others accept
// it so that encode_fields can make the same call for every kind.
char* encode_slot(char* end, const VORN_TagString* s, int, int* budget) {
  return VORN_encode_as_string(end, s, budget);
}
char* encode_slot(char* end, const VORN_TagInt* s, int, int* budget) {
  return VORN_encode_as_int(end, s, budget);
}
char* encode_slot(char* end, const VORN_TagHex32* s, int, int* budget) {
  return VORN_encode_as_hex32(end, s, budget);
}
char* encode_slot(char* end, const VORN_TagIntList* s, int n, int* budget) {
  return VORN_encode_as_intlist(end, s, n, budget);
}

void blank_fields(const InfoShape& shape, void* info) {
  for (size_t i = 0; i < shape.n; ++i) {
    const Field& f = shape.fields[i];
    // The generic lambda is compiled once per slot type, which is why sizeof in blank covers
    // exactly the slot at hand.
    visit(info, f, [&](auto* slot) { blank(slot, f.name); });
  }
}

// Blanks the info and reads the fields of the text into it: 0, or
// VORN_ERR_BAD_XML when the outer element is missing.
int scan_fields(const InfoShape& shape, void* info, VORN_String* s) {
  // Blanking comes first, so even a text without the outer element leaves a blank info and not the
  // contents of an earlier one.
  blank_fields(shape, info);
  VORN_TagString outer;
  shape.blank_outer(&outer);
  const char* p;
  if (outer_content(s, &outer, &p) != 0) return VORN_ERR_BAD_XML;
  char tag[VORN_MAXTAG], value[VORN_MAXVALUESTRING];
  // Here p walks through the content held in outer, so outer must stay alive and unchanged until
  // the loop ends. Each call returns the place where the next element is looked for.
  while (*p != '\0') {
    p = VORN_get_tag_value(p, tag, value);
    // Each element is offered to the slots of all fields, together with its tag, so the elements
    // may come in a different order than the table.
    for (size_t i = 0; i < shape.n; ++i)
      visit(info, shape.fields[i], [&](auto* slot) { decode_slot(tag, value, slot); });
  }
  return 0;
}

// The number of required fields not met exactly once, a line for each.
int count_missing(const InfoShape& shape, const void* info) {
  int errors = 0;
  for (size_t i = 0; i < shape.n; ++i)
    if (shape.fields[i].use == Use::kRequired)
      errors += visit(info, shape.fields[i], [](const auto* slot) { return check_slot(slot); });
  return errors;
}

// The result has two meanings: VORN_ERR_BAD_XML when the outer element is missing, otherwise the
// number of required fields in disorder. Only 0 is success, and the info holds whatever was read
// even when the count is above 0.
int decode_fields(const InfoShape& shape, void* info, VORN_String* s) {
  if (scan_fields(shape, info, s) != 0) return VORN_ERR_BAD_XML;
  return count_missing(shape, info);
}

// The value of the int slot at offset within an info record.
int int_at(const void* info, size_t offset) {
  // The offset must be that of a VORN_TagInt slot; nothing here checks it, so the table row has to
  // be right.
  return reinterpret_cast<const VORN_TagInt*>(static_cast<const char*>(info) + offset)->value;
}

// The written fields in record order inside the outer element.
void encode_fields(const InfoShape& shape, const void* info, VORN_String* s) {
  // The extra byte holds the terminator when the elements use up the whole budget.
  char body[VORN_MAXVALUESTRING + 1] = "";
  int budget = VORN_MAXVALUESTRING;
  char* end = body;
  for (size_t i = 0; i < shape.n; ++i) {
    const Field& f = shape.fields[i];
    // Skipping these rows is what keeps "multifile" out of new texts although the decoder still
    // accepts it.
    if (f.use == Use::kReadOnly) continue;
    // A list writes as many values as its count field says.
    const int n = f.kind == Kind::kIntList ? int_at(info, f.count_of) : 0;
    // The lambda sees end by reference, so each element starts where the last one stopped, and all
    // of them draw on one budget.
    end = visit(info, f, [&](const auto* slot) { return encode_slot(end, slot, n, &budget); });
  }
  VORN_TagString outer;
  // Besides the tag, this sets the attributes of the ILDG element, so it must come before the body
  // is inserted: blanking would erase the value.
  shape.blank_outer(&outer);
  insert_text(&outer, body);
  write_text(s, &outer, shape.encoder, shape.text);
}

// Yields two initializers, the offset and the member's own name as text: FIELD_AT(VORN_FileInfo,
// dims) gives the offset of dims and "dims". The member name is therefore the tag in the files,
// and renaming a member changes the file format.
#define FIELD_AT(Info, slot) offsetof(Info, slot), #slot

// The rows are written in this order. For dims the last entry names spacetime as its count, so a
// spacetime of 4 makes the encoder write four extents.
const Field kFileFields[] = {
    {Kind::kString, FIELD_AT(VORN_FileInfo, version), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_FileInfo, spacetime), Use::kRequired},
    {Kind::kIntList, FIELD_AT(VORN_FileInfo, dims), Use::kRequired,
     offsetof(VORN_FileInfo, spacetime)},
    {Kind::kInt, FIELD_AT(VORN_FileInfo, volfmt), Use::kRequired},
    // The volume format of version-1.0 texts.
    {Kind::kInt, FIELD_AT(VORN_FileInfo, multifile), Use::kReadOnly},
};
// A text may lack the date, colors and spins. globaldata is listed as required, yet
// VORN_decode_record_info supplies a 0 for a missing one before the required fields are counted.
const Field kRecordFields[] = {
    {Kind::kString, FIELD_AT(VORN_RecordInfo, version), Use::kRequired},
    {Kind::kString, FIELD_AT(VORN_RecordInfo, date), Use::kOptional},
    {Kind::kInt, FIELD_AT(VORN_RecordInfo, globaldata), Use::kRequired},
    {Kind::kString, FIELD_AT(VORN_RecordInfo, datatype), Use::kRequired},
    {Kind::kString, FIELD_AT(VORN_RecordInfo, precision), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_RecordInfo, colors), Use::kOptional},
    {Kind::kInt, FIELD_AT(VORN_RecordInfo, spins), Use::kOptional},
    {Kind::kInt, FIELD_AT(VORN_RecordInfo, typesize), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_RecordInfo, datacount), Use::kRequired},
};
// Both sums use the hexadecimal slot type, so their element functions differ from those of plain
// ints.
const Field kChecksumFields[] = {
    {Kind::kString, FIELD_AT(VORN_ChecksumInfo, version), Use::kRequired},
    {Kind::kHex32, FIELD_AT(VORN_ChecksumInfo, suma), Use::kRequired},
    {Kind::kHex32, FIELD_AT(VORN_ChecksumInfo, sumb), Use::kRequired},
};
// The extents are four separate int elements here, not a list with a count as in the file info, so
// this record always describes four directions.
const Field kIldgFields[] = {
    {Kind::kString, FIELD_AT(VORN_ILDGFormatInfo, version), Use::kRequired},
    {Kind::kString, FIELD_AT(VORN_ILDGFormatInfo, field), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_ILDGFormatInfo, precision), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_ILDGFormatInfo, lx), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_ILDGFormatInfo, ly), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_ILDGFormatInfo, lz), Use::kRequired},
    {Kind::kInt, FIELD_AT(VORN_ILDGFormatInfo, lt), Use::kRequired},
};

#undef FIELD_AT

// Takes the array by reference, so its length is deduced and a row added to a table is counted
// without further change.
template <size_t N>
constexpr size_t count(const Field (&)[N]) {
  return N;
}

// The last two texts of a shape appear only in the overflow line of write_text; they have no
// effect on the encoded text.
const InfoShape kFileShape = {VORN_blank_file_wrapper, kFileFields, count(kFileFields),
                              "VORN_encode_file_info", "file_string"};
const InfoShape kRecordShape = {VORN_blank_record_wrapper, kRecordFields, count(kRecordFields),
                                "VORN_encode_record_info", "record_string"};
const InfoShape kChecksumShape = {VORN_blank_checksum_wrapper, kChecksumFields,
                                  count(kChecksumFields), "VORN_encode_checksum_info",
                                  "checksum_string"};
const InfoShape kIldgShape = {VORN_blank_ildgformat_wrapper, kIldgFields, count(kIldgFields),
                              "VORN_encode_ildg_format_info", "ildg_string"};

}  // namespace

// ---- Blank records ------------------------------------------------------------------------

void VORN_blank_file_info(VORN_FileInfo* info) { blank_fields(kFileShape, info); }
void VORN_blank_record_info(VORN_RecordInfo* info) { blank_fields(kRecordShape, info); }
void VORN_blank_checksum_info(VORN_ChecksumInfo* info) { blank_fields(kChecksumShape, info); }
void VORN_blank_ildg_format_info(VORN_ILDGFormatInfo* info) { blank_fields(kIldgShape, info); }

// These names are the outer tags of the texts. Decoding and encoding both take them from here, so
// changing one makes texts written earlier unreadable.
void VORN_blank_file_wrapper(VORN_TagString* outer) { blank(outer, "trelvoFile"); }
void VORN_blank_record_wrapper(VORN_TagString* outer) { blank(outer, "trelvoRecord"); }
void VORN_blank_checksum_wrapper(VORN_TagString* outer) { blank(outer, "trelvoChecksum"); }
void VORN_blank_ildgformat_wrapper(VORN_TagString* outer) {
  blank(outer, "ildgFormat");
  // The attributes go in after blank, which clears the whole slot.
  std::snprintf(outer->attr, sizeof outer->attr, "%s", kIldgAttributes);
}

// ---- Decoding ------------------------------------------------------------------------------

int VORN_decode_file_info(VORN_FileInfo* info, VORN_String* s) {
  if (scan_fields(kFileShape, info, s) != 0) return VORN_ERR_BAD_XML;
  int errors = count_missing(kFileShape, info);
  // The number of extents read must equal the stated dimension: spacetime 4 with a dims list of
  // three values adds one error. If both are missing, 0 equals 0 and only count_missing reports
  // them.
  if (info->spacetime.value != info->dims.n) {
    recordio_report("VORN_decode_file_info: mismatch in spacetime dimensions\n");
    ++errors;
  }
  // Version 1.0 texts give the volume format by their "multifile" element.
  if (std::strcmp(info->version.value, "1.0") == 0) {
    // A multifile value of 1 gives volume format 0; another value, or no such element, gives 1.
    // This replaces whatever volfmt the text may have held.
    info->volfmt.value = (info->multifile.occur && info->multifile.value == 1) ? 0 : 1;
    info->volfmt.occur = 1;
  }
  return errors;
}

int VORN_decode_record_info(VORN_RecordInfo* info, VORN_String* s) {
  if (scan_fields(kRecordShape, info, s) != 0) return VORN_ERR_BAD_XML;
  // The default has to be set before count_missing runs, because its occurrence count of 1 is what
  // lets the required field pass.
  if (info->globaldata.occur == 0) {
    recordio_report("VORN_decode_record_info: Using default value for missing tag\n");
    info->globaldata.value = 0;
    info->globaldata.occur = 1;
  }
  return count_missing(kRecordShape, info);
}

int VORN_decode_checksum_info(VORN_ChecksumInfo* info, VORN_String* s) {
  return decode_fields(kChecksumShape, info, s);
}

int VORN_decode_ILDG_format_info(VORN_ILDGFormatInfo* info, VORN_String* s) {
  return decode_fields(kIldgShape, info, s);
}

// ---- Encoding -------------------------------------------------------------------------------

int VORN_insert_file_tag_string(VORN_TagString* outer, const char* body) {
  // As in the three functions that follow, a null body leaves the outer slot absent with
  // VORN_ERR_BAD_ARG, and one longer than VORN_MAXVALUESTRING - 1 characters is cut.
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
// This getter and the next three return the slot's own buffer, not a copy, so the pointer is valid
// only while the slot is.
char* VORN_get_file_info_tag_string(VORN_TagString* outer) { return outer->value; }
char* VORN_get_record_info_tag_string(VORN_TagString* outer) { return outer->value; }
char* VORN_get_checksum_info_tag_string(VORN_TagString* outer) { return outer->value; }
char* VORN_get_ildgformat_info_tag_string(VORN_TagString* outer) { return outer->value; }

int VORN_encode_file_info(VORN_String* s, const VORN_FileInfo* info) {
  // The info is only read. The string is resized and filled by write_text, so pointers taken from
  // it earlier must not be used afterwards.
  encode_fields(kFileShape, info, s);
  return 0;
}
int VORN_encode_record_info(VORN_String* s, const VORN_RecordInfo* info) {
  encode_fields(kRecordShape, info, s);
  return 0;
}
int VORN_encode_checksum_info(VORN_String* s, const VORN_ChecksumInfo* info) {
  encode_fields(kChecksumShape, info, s);
  return 0;
}
int VORN_encode_ILDG_format_info(VORN_String* s, const VORN_ILDGFormatInfo* info) {
  encode_fields(kIldgShape, info, s);
  return 0;
}

// ---- Construction -------------------------------------------------------------------------

void VORN_date_string(time_t when, char* buf, size_t size) {
  // Fixed English names keep the text independent of the locale.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct tm t;
  // gmtime_r fails when the year does not fit into an int; the epoch then stands in, so buf holds
  // a well-formed date in either case.
  if (gmtime_r(&when, &t) == nullptr) {
    std::snprintf(buf, size, "%s", "Thu Jan  1 00:00:00 1970\n");
    return;
  }
  // tm_year counts from 1900, so 100 is printed as 2000, and %2d pads the day with a blank to keep
  // the columns. With a four-digit year the text has 25 characters, the newline included, plus the
  // terminator.
  std::snprintf(buf, size, "%s %s %2d %02d:%02d:%02d %d\n", days[t.tm_wday % 7],
                months[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

VORN_FileInfo* VORN_create_file_info(int spacetime, const int* dims, int volfmt) {
  auto* info = static_cast<VORN_FileInfo*>(std::malloc(sizeof(VORN_FileInfo)));
  if (info == nullptr) return nullptr;
  // malloc leaves the memory undefined, so the slots must be blanked before the insertions, which
  // set only some of their members.
  VORN_blank_file_info(info);
  // The decoder derives volfmt from "multifile" only for version "1.0"; with "1.1" the volfmt
  // element itself is used.
  VORN_insert_file_version(info, "1.1");
  // The result is not looked at: a spacetime of 0 or null dims just leave both slots absent. Such
  // an info can serve as the expected side of VORN_compare_file_info, which then skips the lattice
  // checks.
  VORN_insert_spacetime_dims(info, spacetime, dims);
  VORN_insert_volfmt(info, volfmt);
  return info;
}

// Frees what VORN_create_file_info allocated. The slots lie inside that single block and need no
// release of their own.
void VORN_destroy_file_info(VORN_FileInfo* info) { std::free(info); }

VORN_RecordInfo* VORN_create_record_info(int globaldata, const char* datatype,
                                         const char* precision, int colors, int spins, int typesize,
                                         int datacount) {
  auto* info = static_cast<VORN_RecordInfo*>(std::malloc(sizeof(VORN_RecordInfo)));
  if (info == nullptr) return nullptr;
  VORN_blank_record_info(info);
  char date[64];
  // The buffer is larger than the 26 bytes the date needs. Its newline is turned into a blank by
  // VORN_insert_record_date.
  VORN_date_string(time(nullptr), date, sizeof date);
  VORN_insert_record_version(info, "1.0");
  VORN_insert_record_date(info, date);
  VORN_insert_globaldata(info, globaldata);
  VORN_insert_datatype(info, datatype);
  VORN_insert_precision(info, precision);
  // A 0 for colors, spins, typesize or datacount leaves that slot absent, so a later comparison
  // against this info does not check it. A globaldata of 0, in contrast, counts as given.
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
  // The insertion would mark a 0 as present, so "not given" has to be sorted out here.
  if (precision != 0) VORN_insert_ildgformat_precision(info, precision);
  // A non-null dims must have at least four entries, in the order x, y, z, t. With null all four
  // extents stay absent.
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
  // Both slots are cleared before the arguments are checked, so a refused call leaves neither of
  // them present, not even values from an earlier call.
  info->spacetime.occur = 0;
  info->dims.occur = 0;
  if (spacetime <= 0 || dims == nullptr) return VORN_ERR_BAD_ARG;
  // The loop below writes one list entry per dimension, so the count must not exceed the capacity
  // of the list.
  if (spacetime > VORN_MAXINTARRAY) {
    recordio_report("VORN_insert_spacetime_dims: spacetime %d exceeds max %d\n", spacetime,
                    VORN_MAXINTARRAY);
    return VORN_ERR_BAD_ARG;
  }
  insert_int(&info->spacetime, spacetime);
  for (int i = 0; i < spacetime; ++i) info->dims.value[i] = dims[i];
  // The list keeps its own count next to spacetime; the two must agree, as VORN_decode_file_info
  // demands of a text.
  info->dims.n = spacetime;
  info->dims.occur = 1;
  return 0;
}

int VORN_insert_volfmt(VORN_FileInfo* info, int volfmt) {
  // A number above 2 is refused and also withdraws a format set earlier.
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
  // Changes "00:00:00 1970\n" into "00:00:00 1970 UTC". A date without a final newline gets the
  // suffix with no blank before it.
  if (n > 0 && info->date.value[n - 1] == '\n') info->date.value[n - 1] = ' ';
  // This fits because at most VORN_MAXVALUESTRING - 4 characters were kept: three more and the
  // terminator reach VORN_MAXVALUESTRING exactly.
  std::strcat(info->date.value, "UTC");
  info->date.occur = 1;
  return status;
}

int VORN_insert_globaldata(VORN_RecordInfo* info, int globaldata) {
  // 0 is a real value of this flag, so it must not go through insert_nonzero.
  return insert_int(&info->globaldata, globaldata);
}
int VORN_insert_datatype(VORN_RecordInfo* info, const char* datatype) {
  return insert_text(&info->datatype, datatype);
}
int VORN_insert_precision(VORN_RecordInfo* info, const char* precision) {
  return insert_text(&info->precision, precision);
}
int VORN_insert_colors(VORN_RecordInfo* info, int colors) {
  // For colors and the three counts that follow, 0 means "not given": the slot becomes absent and
  // the call returns VORN_ERR_BAD_ARG, which VORN_create_record_info ignores.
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
// The int getters return the value without looking at the occurrence count. A blank slot gives 0,
// so use the matching VORN_defined function to tell a missing field from a real 0.
int VORN_get_spacetime(const VORN_FileInfo* info) { return info->spacetime.value; }
// Points at the list inside the info, so writing through it changes the info. Only the first
// spacetime entries are meaningful.
int* VORN_get_dims(VORN_FileInfo* info) { return info->dims.value; }
int VORN_get_volfmt(const VORN_FileInfo* info) { return info->volfmt.value; }
int VORN_get_multifile(const VORN_FileInfo* info) { return info->multifile.value; }
// Returns the occurrence count itself; 0 means absent.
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
// Unlike insert_text, a null becomes an empty text that counts as present, and a text that had to
// be cut is not signalled.
void set_string(VORN_TagString* slot, const char* text) {
  set_text(slot->value, text ? text : "", VORN_MAXVALUESTRING - 1);
  slot->occur = 1;
}
}  // namespace

void VORN_set_globaldata(VORN_RecordInfo* info, int v) { insert_int(&info->globaldata, v); }
void VORN_set_datatype(VORN_RecordInfo* info, const char* t) { set_string(&info->datatype, t); }
void VORN_set_precision(VORN_RecordInfo* info, const char* t) { set_string(&info->precision, t); }
void VORN_set_record_date(VORN_RecordInfo* info, const char* t) { set_string(&info->date, t); }
// A 0 is stored as present here, whereas VORN_insert_colors would make the slot absent. The
// difference matters in VORN_compare_record_info, which checks only fields present in the expected
// info.
void VORN_set_colors(VORN_RecordInfo* info, int v) { insert_int(&info->colors, v); }
void VORN_set_spins(VORN_RecordInfo* info, int v) { insert_int(&info->spins, v); }
void VORN_set_typesize(VORN_RecordInfo* info, int v) { insert_int(&info->typesize, v); }
void VORN_set_datacount(VORN_RecordInfo* info, int v) { insert_int(&info->datacount, v); }

// A sum of 0 may be a real checksum or a blank slot; VORN_defined_suma tells which.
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
                           const char* name, int node, const char* file) {
  // A field absent from the expected info is not checked at all; one that is expected but not
  // found is a mismatch.
  if (expected->spacetime.occur &&
      (!found->spacetime.occur || found->spacetime.value != expected->spacetime.value)) {
    recordio_report_file(file, "%s(%d):Spacetime dimension mismatch expected %d found %d \n", name,
                         node, expected->spacetime.value,
                         found->spacetime.occur ? found->spacetime.value : 0);
    return VORN_ERR_FILE_INFO;
  }
  if (expected->dims.occur) {
    if (!found->dims.occur) {
      recordio_report_file(file, "%s(%d):Dimensions missing\n", name, node);
      return VORN_ERR_FILE_INFO;
    }
    int n = expected->spacetime.value;
    // The count comes from the caller's info, so it is clamped to 0..VORN_MAXINTARRAY to keep the
    // loops inside the list.
    if (n > VORN_MAXINTARRAY) n = VORN_MAXINTARRAY;
    if (n < 0) n = 0;
    bool same = true;
    for (int i = 0; i < n; ++i)
      if (found->dims.value[i] != expected->dims.value[i]) same = false;
    if (!same) {
      recordio_report_file(file, "%s(%d): lattice dimensions do not match\n", name, node);
      recordio_report("Expected ");
      for (int i = 0; i < n; ++i) recordio_report(" %d", expected->dims.value[i]);
      recordio_report("\nFound   ");
      // The found list is printed by its own count, which may differ from the expected one, and is
      // bounded in the same way.
      for (int i = 0; i < found->dims.n && i < VORN_MAXINTARRAY; ++i)
        recordio_report(" %d", found->dims.value[i]);
      recordio_report("\n");
      return VORN_ERR_FILE_INFO;
    }
  }
  // A missing volfmt is taken as format 0, so it clashes only with an expected format other than
  // 0. When both are present their values are not compared.
  if (expected->volfmt.occur && !found->volfmt.occur && expected->volfmt.value != 0) {
    recordio_report_file(file, "%s(%d):Volfmt parameter mismatch: expected %d found %d \n", name,
                         node, expected->volfmt.value, 0);
    return VORN_ERR_FILE_INFO;
  }
  return 0;
}

int VORN_compare_record_info(const VORN_RecordInfo* found, const VORN_RecordInfo* expected,
                             const char* file) {
  // Being static, the name can be used by the lambdas below without a capture.
  static const char* who = "VORN_compare_record_info";
  // Each check: true after "<who>:<what> mismatch expected <e> found <f> "
  // when the expected tag is present and the found one is absent or other.
  auto int_differs = [file](const char* what, const VORN_TagInt& f, const VORN_TagInt& e) {
    // An expected colors of 3 passes with a found 3, and fails with a found 4 or with none.
    // Without an expected value the found one does not matter.
    if (!e.occur || (f.occur && f.value == e.value)) return false;
    recordio_report_file(file, "%s:%s mismatch expected %d found %d \n", who, what, e.value,
                         f.value);
    return true;
  };
  auto text_differs = [file](const char* what, const VORN_TagString& f, const VORN_TagString& e) {
    if (!e.occur || (f.occur && std::strncmp(f.value, e.value, VORN_MAXVALUESTRING) == 0))
      return false;
    // For an absent field the found value is printed as it stands in the slot, which is empty
    // after blanking.
    recordio_report_file(file, "%s:%s mismatch expected %s found %s \n", who, what, e.value,
                         f.value);
    return true;
  };
  // The chain stops at the first difference, so at most one mismatch is reported per call. Version
  // and date are not part of the comparison.
  if (int_differs("Globaldata flag", found->globaldata, expected->globaldata) ||
      text_differs("Datatype", found->datatype, expected->datatype) ||
      text_differs("Precision", found->precision, expected->precision) ||
      int_differs("Colors", found->colors, expected->colors) ||
      int_differs("Spins", found->spins, expected->spins) ||
      int_differs("Typesize", found->typesize, expected->typesize) ||
      int_differs("Datacount", found->datacount, expected->datacount))
    return VORN_ERR_RECORD_INFO;
  return 0;
}

int VORN_compare_checksum_info(const VORN_ChecksumInfo* found, const VORN_ChecksumInfo* expected,
                               const char* name, int node, const char* file) {
  // Tested first because a missing sum has its own error code; one absent word is enough.
  if (!found->suma.occur || !found->sumb.occur) {
    recordio_report_file(file, "%s(%d): checksum info missing\n", name, node);
    return VORN_ERR_CHECKSUM_MISSING;
  }
  // Equal values are not sufficient: two blank sums on the expected side would match found sums of
  // 0, so the expected ones must be present as well. Otherwise the result is a mismatch.
  if (found->suma.value == expected->suma.value && found->sumb.value == expected->sumb.value &&
      expected->suma.occur && expected->sumb.occur) {
    if (VORN_verbosity() > 3)
      recordio_report("%s(%d): Checksums %x %x OK\n", name, node, found->suma.value,
                      found->sumb.value);
    return 0;
  }
  recordio_report_file(file, "%s(%d): Checksum mismatch.  Found %x %x.  Expected %x %x\n", name,
                       node, found->suma.value, found->sumb.value, expected->suma.value,
                       expected->sumb.value);
  return VORN_ERR_CHECKSUM;
}
