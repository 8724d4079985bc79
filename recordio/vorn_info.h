// Record info XML of lattice record files: the private file XML (lattice
// shape, volume format), the private record XML of each record (what the
// data are), the checksum XML after each record's data, and the ILDG format
// XML of gauge fields. In-memory records of fixed size (they are broadcast
// as bytes), their exact texts, a small scanner that reads them back without
// a general XML parser, constructors, accessors and the comparisons a reader
// applies. Also the status codes of the whole record layer.
//
// Texts: "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" followed directly by one
// outer element whose content is the present fields in record order, each
// "<tag>value</tag>", with nothing between elements. Ints in decimal, hex
// words in lower-case hex, dims as "%d " per extent.
//
// A field is present when its occurrence count is not 0; presence never
// depends on the value (a checksum word of 0 is a checksum word).
// Decoders report every missing or repeated field (one line each on the
// standard error stream) and return their number; encoders never fail (an over-
// long value is cut with a line). Nothing here communicates.
#ifndef VELTRA_VORN_INFO_H
#define VELTRA_VORN_INFO_H

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "vorn_util.h"

// ---- Status codes of the record layer --------------------------------------------
enum {
  VORN_OK = 0,
  VORN_END_OF_FILE = -1,
  VORN_ERR_WRITE_SIZE = -2,
  VORN_ERR_READ_OPEN = -3,
  VORN_ERR_WRITE_OPEN = -4,
  VORN_ERR_READ_SIZE = -5,
  VORN_ERR_MEMORY = -6,
  VORN_ERR_FILE_CLOSE = -7,
  VORN_ERR_READ_STATE = -8,
  VORN_ERR_SITE_LIST = -9,
  VORN_ERR_FILE_XML = -10,
  VORN_ERR_RECORD_XML = -11,
  VORN_ERR_BAD_XML = -12,
  VORN_ERR_BAD_ARG = -13,
  VORN_ERR_CHECKSUM = -14,
  VORN_ERR_FILE_INFO = -15,
  VORN_ERR_RECORD_INFO = -16,
  VORN_ERR_CHECKSUM_MISSING = -17,
  VORN_ERR_RECORD_CLOSE = -18,
  VORN_ERR_POSITION = -23
};

enum {
  VORN_MAXTAG = 64,           // tag names: 63 characters and NUL
  VORN_MAXATTR = 512,         // attribute texts: 511 characters
  VORN_MAXVALUESTRING = 512,  // values: 511 characters
  VORN_MAXINTARRAY = 8        // dims: at most 8 extents
};

// ---- Element slots ------------------------------------------------------------------
struct VORN_TagString {
  char name[VORN_MAXTAG];
  char attr[VORN_MAXATTR];
  char value[VORN_MAXVALUESTRING];
  short occur;
};
struct VORN_TagInt {
  char name[VORN_MAXTAG];
  char attr[VORN_MAXATTR];
  int value;
  short occur;
};
struct VORN_TagHex32 {
  char name[VORN_MAXTAG];
  char attr[VORN_MAXATTR];
  uint32_t value;
  short occur;
};
struct VORN_TagIntList {
  char name[VORN_MAXTAG];
  char attr[VORN_MAXATTR];
  int value[VORN_MAXINTARRAY];
  int n;
  short occur;
};

// ---- Info records ---------------------------------------------------------------------
// Outer element "trelvoFile". `multifile` is read only from version-1.0
// texts, which give the volume format that way; it is never written.
struct VORN_FileInfo {
  VORN_TagString version;
  VORN_TagInt spacetime;
  VORN_TagIntList dims;
  VORN_TagInt volfmt;
  VORN_TagInt multifile;
};
// Outer element "trelvoRecord".
struct VORN_RecordInfo {
  VORN_TagString version;
  VORN_TagString date;
  VORN_TagInt globaldata;
  VORN_TagString datatype;
  VORN_TagString precision;
  VORN_TagInt colors;
  VORN_TagInt spins;
  VORN_TagInt typesize;
  VORN_TagInt datacount;
};
// Outer element "trelvoChecksum".
struct VORN_ChecksumInfo {
  VORN_TagString version;
  VORN_TagHex32 suma;
  VORN_TagHex32 sumb;
};
// Outer element "ildgFormat", with the ILDG namespace attributes.
struct VORN_ILDGFormatInfo {
  VORN_TagString version;
  VORN_TagString field;
  VORN_TagInt precision;
  VORN_TagInt lx;
  VORN_TagInt ly;
  VORN_TagInt lz;
  VORN_TagInt lt;
};

// Blank records: every slot with its tag name, nothing present.
void VORN_blank_file_info(VORN_FileInfo* info);
void VORN_blank_record_info(VORN_RecordInfo* info);
void VORN_blank_checksum_info(VORN_ChecksumInfo* info);
void VORN_blank_ildg_format_info(VORN_ILDGFormatInfo* info);
// A blank outer slot: "trelvoFile", "trelvoRecord", "trelvoChecksum", or
// "ildgFormat" with its attributes.
void VORN_blank_file_wrapper(VORN_TagString* outer);
void VORN_blank_record_wrapper(VORN_TagString* outer);
void VORN_blank_checksum_wrapper(VORN_TagString* outer);
void VORN_blank_ildgformat_wrapper(VORN_TagString* outer);

// ---- Scanning --------------------------------------------------------------------------
// First position at or after text holding a character of set / not of set
// (the end of the text when there is none).
const char* VORN_next_token(const char* text, const char* set);
const char* VORN_next_nontoken(const char* text, const char* set);
// Reads the next tag: its name (up to a blank, '>', tab, line feed or
// carriage return; cut at 63 characters with a line) into tag
// (VORN_MAXTAG bytes) and the position of its '<' into *left_angle.
// Returns the position after the tag's '>' (or the end of the text).
// Attributes are skipped; the XML declaration reads as "?xml".
const char* VORN_next_tag(const char* text, char* tag, const char** left_angle);
// Reads the next element: its tag name and its content (nested elements
// included, cut at 511 characters with a line, trailing white space
// removed) into value (VORN_MAXVALUESTRING bytes). Returns the position
// after its end tag.
const char* VORN_get_tag_value(const char* text, char* tag, char* value);
// When tag equals the slot's name, store the value and count one
// occurrence (see the implementation for each conversion); else nothing.
void VORN_decode_as_string(const char* tag, const char* value, VORN_TagString* slot);
void VORN_decode_as_int(const char* tag, const char* value, VORN_TagInt* slot);
void VORN_decode_as_hex32(const char* tag, const char* value, VORN_TagHex32* slot);
void VORN_decode_as_intlist(const char* tag, const char* value, VORN_TagIntList* slot);
// 0 when the slot occurred exactly once; else a line and 1.
int VORN_check_string_occur(const VORN_TagString* slot);
int VORN_check_int_occur(const VORN_TagInt* slot);
int VORN_check_intarray_occur(const VORN_TagIntList* slot);
int VORN_check_hex32_occur(const VORN_TagHex32* slot);

// Fill an info from a text: 0, VORN_ERR_BAD_XML (outer element missing),
// or the number of required fields not met exactly once (and 1 more for a
// file text whose spacetime differs from the number of dims).
int VORN_decode_file_info(VORN_FileInfo* info, VORN_String* text);
int VORN_decode_record_info(VORN_RecordInfo* info, VORN_String* text);
int VORN_decode_checksum_info(VORN_ChecksumInfo* info, VORN_String* text);
int VORN_decode_ILDG_format_info(VORN_ILDGFormatInfo* info, VORN_String* text);

// ---- Encoding ---------------------------------------------------------------------------
// Appends at most *budget characters of text at dest (a NUL after them) when
// *budget is not negative and lowers *budget by the text's length, not
// below 0. Returns the new end of dest.
char* VORN_strncat(char* dest, const char* text, int* budget);
// Append "<tag attr>" (the blank and attributes only when there are any) /
// "</tag>"; return the new end.
char* VORN_write_tag(char* dest, const char* tag, const char* attr, int* budget);
char* VORN_write_endtag(char* dest, const char* tag, int* budget);
// Append a present slot as an element (nothing for an absent one); a value
// that exhausts the budget leaves the element without end tag and prints
// "<function>: Buffer overflow". Return the new end.
char* VORN_encode_as_string(char* dest, const VORN_TagString* slot, int* budget);
char* VORN_encode_as_int(char* dest, const VORN_TagInt* slot, int* budget);
char* VORN_encode_as_hex32(char* dest, const VORN_TagHex32* slot, int* budget);
char* VORN_encode_as_intlist(char* dest, const VORN_TagIntList* slot, int n, int* budget);
// The whole text of an info into a string (resized to 1024 bytes). 0.
int VORN_encode_file_info(VORN_String* s, const VORN_FileInfo* info);
int VORN_encode_record_info(VORN_String* s, const VORN_RecordInfo* info);
int VORN_encode_checksum_info(VORN_String* s, const VORN_ChecksumInfo* info);
int VORN_encode_ILDG_format_info(VORN_String* s, const VORN_ILDGFormatInfo* info);
// Set (first 511 characters, present) / get the outer element's content.
int VORN_insert_file_tag_string(VORN_TagString* outer, const char* body);
int VORN_insert_record_tag_string(VORN_TagString* outer, const char* body);
int VORN_insert_checksum_tag_string(VORN_TagString* outer, const char* body);
int VORN_insert_ildgformat_tag_string(VORN_TagString* outer, const char* body);
char* VORN_get_file_info_tag_string(VORN_TagString* outer);
char* VORN_get_record_info_tag_string(VORN_TagString* outer);
char* VORN_get_checksum_info_tag_string(VORN_TagString* outer);
char* VORN_get_ildgformat_info_tag_string(VORN_TagString* outer);

// ---- Construction ---------------------------------------------------------------------------
// Each returns a new info (free with its destroy), or null when memory runs
// out. File info: version "1.1"; record info: version "1.0" and the current
// UTC date; checksum info: version "1.0"; ILDG format info: version "1.0",
// field "su3gauge", the precision when not 0, lx..lt when extents are given.
VORN_FileInfo* VORN_create_file_info(int spacetime, const int* dims, int volfmt);
void VORN_destroy_file_info(VORN_FileInfo* info);
VORN_RecordInfo* VORN_create_record_info(int globaldata, const char* datatype,
                                         const char* precision, int colors, int spins, int typesize,
                                         int datacount);
void VORN_destroy_record_info(VORN_RecordInfo* info);
VORN_ChecksumInfo* VORN_create_checksum_info(uint32_t suma, uint32_t sumb);
void VORN_destroy_checksum_info(VORN_ChecksumInfo* info);
VORN_ILDGFormatInfo* VORN_create_ildg_format_info(int precision, const int* dims);
void VORN_destroy_ildg_format_info(VORN_ILDGFormatInfo* info);
// The date text of a time, UTC: "Www Mmm dd hh:mm:ss yyyy\n", the day padded
// with a blank to two characters, English names; into buf of size bytes.
void VORN_date_string(time_t when, char* buf, size_t size);

// ---- Insertion -----------------------------------------------------------------------------
// Each sets one field and marks it present (0), or marks it absent and
// returns VORN_ERR_BAD_ARG; a text longer than 511 characters (a date
// longer than 508) is cut, kept, and gives VORN_ERR_MEMORY.
int VORN_insert_file_version(VORN_FileInfo* info, const char* version);
int VORN_insert_spacetime_dims(VORN_FileInfo* info, int spacetime, const int* dims);
int VORN_insert_volfmt(VORN_FileInfo* info, int volfmt);
int VORN_insert_record_version(VORN_RecordInfo* info, const char* version);
int VORN_insert_record_date(VORN_RecordInfo* info, const char* date);
int VORN_insert_globaldata(VORN_RecordInfo* info, int globaldata);
int VORN_insert_datatype(VORN_RecordInfo* info, const char* datatype);
int VORN_insert_precision(VORN_RecordInfo* info, const char* precision);
int VORN_insert_colors(VORN_RecordInfo* info, int colors);
int VORN_insert_spins(VORN_RecordInfo* info, int spins);
int VORN_insert_typesize(VORN_RecordInfo* info, int typesize);
int VORN_insert_datacount(VORN_RecordInfo* info, int datacount);
int VORN_insert_checksum_version(VORN_ChecksumInfo* info, const char* version);
// Both words, whatever their values.
int VORN_insert_suma_sumb(VORN_ChecksumInfo* info, uint32_t suma, uint32_t sumb);
int VORN_insert_ildgformat_version(VORN_ILDGFormatInfo* info, const char* version);
int VORN_insert_ildgformat_field(VORN_ILDGFormatInfo* info, const char* field);
int VORN_insert_ildgformat_precision(VORN_ILDGFormatInfo* info, int precision);
int VORN_insert_ildgformat_lx(VORN_ILDGFormatInfo* info, int lx);
int VORN_insert_ildgformat_ly(VORN_ILDGFormatInfo* info, int ly);
int VORN_insert_ildgformat_lz(VORN_ILDGFormatInfo* info, int lz);
int VORN_insert_ildgformat_lt(VORN_ILDGFormatInfo* info, int lt);

// ---- Access -------------------------------------------------------------------------------
// A `defined` query returns the occurrence count; a `get` of an absent field
// returns what the slot holds (zero or empty).
char* VORN_get_file_version(VORN_FileInfo* info);
int VORN_get_spacetime(const VORN_FileInfo* info);
int* VORN_get_dims(VORN_FileInfo* info);
int VORN_get_volfmt(const VORN_FileInfo* info);
int VORN_get_multifile(const VORN_FileInfo* info);
int VORN_defined_spacetime(const VORN_FileInfo* info);
int VORN_defined_dims(const VORN_FileInfo* info);
int VORN_defined_volfmt(const VORN_FileInfo* info);

int VORN_get_globaldata(const VORN_RecordInfo* info);
char* VORN_get_datatype(VORN_RecordInfo* info);
char* VORN_get_precision(VORN_RecordInfo* info);
char* VORN_get_record_date(VORN_RecordInfo* info);
int VORN_get_colors(const VORN_RecordInfo* info);
int VORN_get_spins(const VORN_RecordInfo* info);
int VORN_get_typesize(const VORN_RecordInfo* info);
int VORN_get_datacount(const VORN_RecordInfo* info);
int VORN_defined_globaldata(const VORN_RecordInfo* info);
int VORN_defined_datatype(const VORN_RecordInfo* info);
int VORN_defined_precision(const VORN_RecordInfo* info);
int VORN_defined_colors(const VORN_RecordInfo* info);
int VORN_defined_spins(const VORN_RecordInfo* info);
int VORN_defined_typesize(const VORN_RecordInfo* info);
int VORN_defined_datacount(const VORN_RecordInfo* info);
// Set the value (texts cut to 511 characters) and mark the field present.
void VORN_set_globaldata(VORN_RecordInfo* info, int globaldata);
void VORN_set_datatype(VORN_RecordInfo* info, const char* datatype);
void VORN_set_precision(VORN_RecordInfo* info, const char* precision);
void VORN_set_record_date(VORN_RecordInfo* info, const char* date);
void VORN_set_colors(VORN_RecordInfo* info, int colors);
void VORN_set_spins(VORN_RecordInfo* info, int spins);
void VORN_set_typesize(VORN_RecordInfo* info, int typesize);
void VORN_set_datacount(VORN_RecordInfo* info, int datacount);

uint32_t VORN_get_suma(const VORN_ChecksumInfo* info);
uint32_t VORN_get_sumb(const VORN_ChecksumInfo* info);
int VORN_defined_suma(const VORN_ChecksumInfo* info);
int VORN_defined_sumb(const VORN_ChecksumInfo* info);

char* VORN_get_ildgformat_field(VORN_ILDGFormatInfo* info);
int VORN_get_ildgformat_precision(const VORN_ILDGFormatInfo* info);
int VORN_get_ildgformat_lx(const VORN_ILDGFormatInfo* info);
int VORN_get_ildgformat_ly(const VORN_ILDGFormatInfo* info);
int VORN_get_ildgformat_lz(const VORN_ILDGFormatInfo* info);
int VORN_get_ildgformat_lt(const VORN_ILDGFormatInfo* info);

// ---- Comparison ----------------------------------------------------------------------------
// Lines labelled "<name>(<node>)" (file, checksum) or
// "VORN_compare_record_info" (record); with the name of the file the found
// info was read from, each refusal's line names it (recordio_report.h).
// File: spacetime and the extents (when the expected info holds them) must
// agree; a volume format is compared only when the found info has none.
// 0 or VORN_ERR_FILE_INFO.
int VORN_compare_file_info(const VORN_FileInfo* found, const VORN_FileInfo* expected,
                           const char* name, int node, const char* file = nullptr);
// Every field the expected info holds (globaldata, datatype, precision,
// colors, spins, typesize, datacount) must be present in found with the
// same value. 0 or VORN_ERR_RECORD_INFO, after the first mismatch's line.
int VORN_compare_record_info(const VORN_RecordInfo* found, const VORN_RecordInfo* expected,
                             const char* file = nullptr);
// found: the checksum of the data; expected: the one read from the file.
// 0, VORN_ERR_CHECKSUM_MISSING (found lacks a word) or VORN_ERR_CHECKSUM.
int VORN_compare_checksum_info(const VORN_ChecksumInfo* found, const VORN_ChecksumInfo* expected,
                               const char* name, int node, const char* file = nullptr);

#endif
