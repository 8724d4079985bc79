// LIME container format: the on-disk records of lattice record files, and
// the streaming writer and reader that produce and consume them over a file
// stream opened by the caller (the LIME record layer, lrl.h).
//
// A file is a plain sequence of records. Each record is a 144-byte header,
// all integers big-endian:
//   offset 0   4 bytes  magic number 0x456789AB
//   offset 4   2 bytes  version (1)
//   offset 6   1 byte   flags: 0x80 MB (begins a message), 0x40 ME (ends it)
//   offset 7   1 byte   reserved, 0
//   offset 8   8 bytes  data length (unsigned, padding not included)
//   offset 16  128      type text, zero-filled (128 characters: no zero byte)
// then the data, then lime_padding(data length) zero bytes, so that every
// header of a file starting with a record begins at a multiple of 8.
// A message is a run of records from one with MB to one with ME.
//
// Operations return an int status (LIME_OK or a negative LIME_* code); byte
// counts are unsigned 64-bit; positions within a record count from its first
// data byte. Failures are returned as statuses and leave the stream open;
// only a header of a version other than 1, or no memory for a header just
// read, ends the job (status 1). A reader or writer made with the name of
// its file names it in every message about the file (recordio_report.h);
// the name is borrowed and must outlive the reader or writer.
#ifndef VELTRA_LIME_H
#define VELTRA_LIME_H

#include <sys/types.h>

#include <cstdint>
#include <cstdio>

enum {
  LIME_OK = 0,
  LIME_ERR_PARAM = -2,
  LIME_ERR_RECORD_OPEN = -3,
  LIME_ERR_WRITE_FAILED = -5,
  LIME_END_OF_RECORD = -6,
  LIME_END_OF_FILE = -7,
  LIME_ERR_READ_FAILED = -8,
  LIME_ERR_SEEK_FAILED = -9,
  LIME_ERR_FLAGS = -10
};

enum { LIME_MAGIC_NO = 0x456789AB, LIME_VERSION = 1, LIME_HDR_BYTES = 144, LIME_TYPE_BYTES = 128 };

// A record header in memory.
struct LimeHeader {
  int version;           // 1
  int MB_flag;           // 0 or 1
  int ME_flag;           // 0 or 1
  char* type;            // owned, zero-terminated
  uint64_t data_length;  // data bytes, padding not included
};

// Streaming writer over a caller's output stream (never closed here).
struct LimeFileWriter {
  int prev_MB;          // MB flag of the last header written; 1 in a new writer
  FILE* fp;             // the output stream
  int header_allowed;   // 1 when no record is open
  uint64_t data_length; // data length of the current record
  uint64_t bytes_left;  // data bytes of the current record not yet written
  uint64_t position;    // write position within the current record's data
  uint64_t data_start;  // file position of the current record's first data byte
  int padding;          // padding bytes of the current record
  int prev_ME;          // ME flag of the last header written; 0 in a new writer
  int headers_written;  // 0 until the first header has been written
  const char* name;     // the file's name for messages (borrowed), or null
};

// Streaming reader over a caller's input stream (never closed here).
struct LimeFileReader {
  int header_read;      // 0 until the first header has been read
  FILE* fp;             // the input stream
  LimeHeader* header;   // the current record's header, owned, or null
  uint64_t data_length; // data length of the current record
  uint64_t position;    // read position within the current record's data
  uint64_t data_start;  // file position of the current record's first data byte
  int padding;          // padding bytes of the current record
  const char* name;     // the file's name for messages (borrowed), or null
};

// ---- Headers ----------------------------------------------------------------
// A new header of version 1 with its own copy of type (null type: empty);
// null when memory runs out (nothing left allocated).
LimeHeader* limeCreateHeader(int MB_flag, int ME_flag, const char* type, uint64_t data_length);
// Frees the header and its type; null is ignored.
void limeDestroyHeader(LimeHeader* h);

// Padding after n data bytes: 0 when n is a multiple of 8, else 8 - n % 8.
int lime_padding(uint64_t n);

// ---- Writer -------------------------------------------------------------------
// A new writer (no record open, no header written yet) for the file named
// name (null: its messages name none), or null.
LimeFileWriter* limeCreateWriter(FILE* fp, const char* name = nullptr);
// Frees the writer; neither flushes nor closes the stream. Returns 0.
int limeDestroyWriter(LimeFileWriter* w);
// Writes the header and opens its record for data. LIME_ERR_PARAM (no
// writer or header), LIME_ERR_RECORD_OPEN (a record is open), LIME_ERR_FLAGS
// (a header's MB must equal the previous header's ME: a message begins
// exactly where the previous one ended; the first header of a writer is
// not checked, since an appended file's last message is unknown), or the
// status of the header write.
int limeWriteRecordHeader(LimeHeader* h, LimeFileWriter* w);
// Writes up to *nbytes data bytes of the open record (cut silently to what
// the record has left); *nbytes becomes the bytes written. A record whose
// last data byte is written is closed (padding written); the close's
// failure is returned. A request of 0 bytes closes a complete record, and
// so finishes a record of data length 0. LIME_ERR_PARAM with *nbytes 0
// when no record is open; LIME_ERR_WRITE_FAILED for 2^32 bytes or more or a
// short write (counters unchanged).
int limeWriteRecordData(const void* source, uint64_t* nbytes, LimeFileWriter* w);
// Finishes the open record: moves to the end of its data (the unwritten rest
// is skipped over) and writes the padding. On a closed record it only moves
// to the end of the padded record. Returns a status.
int limeWriterCloseRecord(LimeFileWriter* w);
// Moves the write position within the open record's data: code 0 from the
// first data byte, code 1 from the current position. A target beyond the
// data is cut to its end ("Seeking past end of data"); one before its start
// is refused (LIME_ERR_SEEK_FAILED). Another code: LIME_ERR_WRITE_FAILED.
int limeWriterSeek(LimeFileWriter* w, off_t offset, int whence);
// Copies every field but the stream and the name from copy and positions
// the stream at data start + position. Returns a status.
int limeWriterSetState(LimeFileWriter* w, const LimeFileWriter* copy);
// Writes the 144-byte header at the stream's position; 0 or
// LIME_ERR_WRITE_FAILED.
int write_lime_record_binary_header(FILE* fp, const LimeHeader* h);
// Moves the stream 144 bytes forward; 0 or LIME_ERR_SEEK_FAILED.
int skip_lime_record_binary_header(FILE* fp);

// ---- Reader --------------------------------------------------------------------
// A new reader (no header read, counters 0) for the file named name (null:
// its messages name none), or null.
LimeFileReader* limeCreateReader(FILE* fp, const char* name = nullptr);
// Frees the current header and the reader; null accepted; stream stays open.
void limeDestroyReader(LimeFileReader* r);
// Skips the rest of the current record and reads the next header. Returns
// LIME_OK, LIME_END_OF_FILE (the file ends where a header was expected, also
// inside one; no message), LIME_ERR_READ_FAILED (read error, wrong magic
// number, or a data length larger than what the file holds after the
// header), LIME_ERR_SEEK_FAILED or LIME_ERR_PARAM.
int limeReaderNextRecord(LimeFileReader* r);
// Reads up to *nbytes data bytes of the current record; *nbytes becomes the
// bytes read. A request of 0 bytes is LIME_OK at once; with no data left a
// request gives LIME_END_OF_RECORD; 2^32 bytes or more, or a short read
// (counters unchanged), LIME_ERR_READ_FAILED.
int limeReaderReadData(void* dest, uint64_t* nbytes, LimeFileReader* r);
// Skips the rest of the current record with its padding; a status.
int limeReaderCloseRecord(LimeFileReader* r);
// Moves the read position within the current record's data, codes as for
// limeWriterSeek (another code: LIME_ERR_SEEK_FAILED). Moving to the end of
// the data leaves the stream at the next header.
int limeReaderSeek(LimeFileReader* r, off_t offset, int whence);
// Copies header_read, data length, position, data start and padding from
// copy (not the stream, not the current header) and positions the stream at
// data start + position. Returns a status.
int limeReaderSetState(LimeFileReader* r, const LimeFileReader* copy);
// Once a header has been read, the file position just past the current
// record (where the next header begins); before that the stream's position.
off_t limeGetReaderPointer(const LimeFileReader* r);
// Moves the stream to an absolute position and makes the reader as new;
// 0, or LIME_ERR_SEEK_FAILED with the reader unchanged.
int limeSetReaderPointer(LimeFileReader* r, off_t position);
// Queries on the current record: the flag (-1 without reader or header),
// the type (null), the data length and the padding (0).
int limeReaderMBFlag(const LimeFileReader* r);
int limeReaderMEFlag(const LimeFileReader* r);
const char* limeReaderType(const LimeFileReader* r);
uint64_t limeReaderBytes(const LimeFileReader* r);
int limeReaderPadBytes(const LimeFileReader* r);

// ---- Byte order ----------------------------------------------------------------
// True when the host stores integers big-endian.
int lime_big_endian();
// Convert a value between host order and big-endian order (the conversion
// is its own inverse; no change on a big-endian host).
uint16_t big_endian_short(uint16_t v);
uint32_t big_endian_long(uint32_t v);
uint64_t big_endian_long_long(uint64_t v);
// Reverses the bytes of each of count words in place; word sizes 1, 2, 4, 8.
// Another size prints "byte_swap: unsupported word size = <size>" on stderr
// and ends the job with status 1.
void lime_byte_swap(void* buffer, size_t word_size, size_t count);

#endif
