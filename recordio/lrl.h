// LRL: the LIME record layer between the lattice record library and the
// LIME container (lime.h). It owns the file streams, hands out handles for
// the record being read or written, moves bytes into and out of a record,
// positions within it, finds records by LIME type, and copies and restores
// reader and writer states so that several nodes can share one record.
//
// Opening and closing report failures by a null result or an LRL_* status;
// the byte transfers LRL_read_bytes and LRL_write_bytes never return a
// failure: a LIME failure there prints its message and ends the job with
// status 1. All messages go to the standard error stream of the node
// (recordio_report.h), flushed; every message about an open file names it
// (" (file PATH)" after the text). Record sizes are unsigned 64-bit byte
// counts; positions in a record are off_t counted from the record's first
// data byte. Only one record of a file is open at a time.
#ifndef VELTRA_LRL_H
#define VELTRA_LRL_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lime.h"

enum {
  LRL_OK = 0,
  LRL_END_OF_FILE = -1,
  LRL_ERR_READ = -2,
  LRL_ERR_SEEK = -3,
  LRL_ERR_NEXT = -4,
  LRL_ERR_CLOSE = -5,
  LRL_ERR_HEADER = -6,
  LRL_ERR_STATE = -7
};

struct LRL_InFile {
  FILE* fp;
  LimeFileReader* dr;
  char* path;  // the name it was opened by, owned
};

struct LRL_OutFile {
  FILE* fp;
  LimeFileWriter* dg;
  char* path;  // the name it was opened by, owned
};

struct LRL_InRecord {
  LRL_InFile* fr;
};

struct LRL_OutRecord {
  LRL_OutFile* fr;
};

// ---- Files ------------------------------------------------------------------
// The name a file was opened by, for messages: null for no file (or no
// record, or a record without a file).
const char* LRL_file_name(const LRL_InFile* fr);
const char* LRL_file_name(const LRL_OutFile* fr);
const char* LRL_file_name(const LRL_InRecord* rr);
const char* LRL_file_name(const LRL_OutRecord* rr);
// Opens path for reading with its LIME reader; null when the file cannot be
// opened or memory runs out (no message).
LRL_InFile* LRL_open_read_file(const char* path);
// Mode 2 appends: an existing file keeps its records and new ones go after
// them (the file is created when absent); every other mode creates or
// truncates. Null after "LRL_open_write_file: failed to open <path> for
// writing" or "LRL_open_write_file: limeCreateWriter failed".
LRL_OutFile* LRL_open_write_file(const char* path, int mode);
// Destroy the LIME reader/writer, close the stream and free the handle;
// null is accepted (0). Return 0, or LRL_ERR_CLOSE when the stream reported
// an error or closing it failed (for output: data not safely written).
int LRL_close_read_file(LRL_InFile* fr);
int LRL_close_write_file(LRL_OutFile* fr);
// File position where the next record header begins; -1 without a file.
off_t LRL_get_reader_pointer(LRL_InFile* fr);
// Moves the file there and forgets the current record; 0 or LRL_ERR_SEEK.
int LRL_set_reader_pointer(LRL_InFile* fr, off_t position);

// ---- Records being read -------------------------------------------------------
// Reads the next header. On success a new record handle, its data length in
// *size, its type in *type (owned by the reader, valid until the next header
// is read) and LRL_OK in *status. At the end of the file: null with
// LRL_END_OF_FILE, no message; another LIME failure: null with LRL_ERR_READ
// after "LRL_open_read_record lime error <st> getting next record header".
// No file, or no memory: null with *status untouched.
LRL_InRecord* LRL_open_read_record(LRL_InFile* fr, uint64_t* size, const char** type,
                                   int* status);
// The first record from the current position on whose type is one of the
// ntypes wanted types (any record when ntypes is 0); records passed over
// are closed. Null with the status of the failing open or close.
LRL_InRecord* LRL_open_read_target_record(LRL_InFile* fr, const char* const* types,
                                          int ntypes, uint64_t* size, const char** type,
                                          int* status);
// Reads up to count bytes of the record's data into buf; returns the bytes
// read, fewer only when the record holds fewer. A record of data length 0
// gives 0 bytes. Reading on when the data is exhausted, or any other LIME
// failure, prints "LRL_read_bytes: LIME error <st> has occurred" and ends
// the job with status 1. No record: 0.
uint64_t LRL_read_bytes(LRL_InRecord* rr, char* buf, uint64_t count);
// Moves to offset bytes from the start of the record's data; 0 or
// LRL_ERR_SEEK.
int LRL_seek_read_record(LRL_InRecord* rr, off_t offset);
// Skips the rest of the record with its padding and frees the handle
// whatever the outcome; 0 or LRL_ERR_CLOSE.
int LRL_close_read_record(LRL_InRecord* rr);
// Reads the next header of the record's file; 0 or LRL_ERR_NEXT.
int LRL_next_record(LRL_InRecord* rr);
// Reads headers up to and including the first one that ends a message;
// 0 or LRL_ERR_NEXT (the end of the file included).
int LRL_next_message(LRL_InFile* fr);

// ---- Records being written ------------------------------------------------------
// A new record handle for the file, or null.
LRL_OutRecord* LRL_create_record_writer(LRL_OutFile* fr);
// Writes a header with these flags, data length and type; 0 or
// LRL_ERR_HEADER after "LRL_write_record_header: fatal error. LIME status
// is: <st>".
int LRL_write_record_header(LRL_OutRecord* rr, int do_mb, int do_me, uint64_t size,
                            const char* lime_type);
// LRL_create_record_writer then LRL_write_record_header; null on failure.
LRL_OutRecord* LRL_open_write_record(LRL_OutFile* fr, int do_mb, int do_me, uint64_t size,
                                     const char* lime_type);
// Writes up to count bytes of the record's data; returns the bytes written,
// fewer only when the record has fewer left (the record is finished when its
// last byte is written). A LIME failure prints "LRL_write_bytes: some error
// has occurred. status is: <st>" and ends the job with status 1. No record:
// 0.
uint64_t LRL_write_bytes(LRL_OutRecord* rr, const char* buf, uint64_t count);
// Moves to offset bytes from the start of the record's data; 0 or
// LRL_ERR_SEEK.
int LRL_seek_write_record(LRL_OutRecord* rr, off_t offset);
// Finishes the record (rest skipped, padding written) and frees the handle;
// 0, or LRL_ERR_CLOSE (also for no record).
int LRL_close_write_record(LRL_OutRecord* rr);

// ---- State copies ---------------------------------------------------------------
// A byte copy of the LIME reader or writer of the record's file, with its
// size, to be sent to other nodes of the same job. Null with size 0 when
// memory runs out.
void LRL_get_reader_state(LRL_InRecord* rr, void** state_copy, size_t* state_size);
void LRL_get_writer_state(LRL_OutRecord* rr, void** state_copy, size_t* state_size);
// Restores a copy into the record's LIME reader or writer and moves to the
// first data byte of the record. 0, LRL_ERR_STATE (the restore failed) or
// LRL_ERR_SEEK (the move failed).
int LRL_set_reader_state(LRL_InRecord* rr, const void* state_copy);
int LRL_set_writer_state(LRL_OutRecord* rr, const void* state_copy);
void LRL_destroy_reader_state_copy(void* state_copy);
void LRL_destroy_writer_state_copy(void* state_copy);

#endif
