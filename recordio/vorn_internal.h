// Helpers shared by the record-file reader and writer; internal to the
// record layer.
#ifndef VELTRA_VORN_INTERNAL_H
#define VELTRA_VORN_INTERNAL_H

#include "vorn.h"

namespace vorn_detail {

// LIME record types of lattice record files.
extern const char* const kPrivateFileXml;    // "trelvo-private-file-xml"
extern const char* const kSiteList;          // "trelvo-sitelist"
extern const char* const kFileXml;           // "trelvo-file-xml"
extern const char* const kPrivateRecordXml;  // "trelvo-private-record-xml"
extern const char* const kRecordXml;         // "trelvo-record-xml"
extern const char* const kIldgFormat;        // "ildg-format"
extern const char* const kIldgLfn;           // "ildg-data-lfn"
extern const char* const kIldgBinaryData;    // "ildg-binary-data"
extern const char* const kBinaryData;        // "trelvo-binary-data"
extern const char* const kChecksum;          // "trelvo-checksum"

// A copy of the caller's layout with extents of its own, global-data
// broadcast on, dimension discovery off, DML_io_node and the master I/O
// node. Null after a message when the layout cannot describe a record file
// (dimensions outside 1..8, extents below 1, a volume that is not their
// product or does not fit 32-bit site ranks) or memory runs out.
DML_Layout* create_layout(const VORN_Layout* layout, const char* who);
void destroy_layout(DML_Layout* layout);

// The site list of this node for a volume format, filled; null after the
// messages "<who>(<node>): Error creating the sitelist structure" or
// "... Error building the site list" and "... error creating sitelist".
DML_SiteList* create_sitelist(const DML_Layout* layout, int volfmt, int serpar, const char* who);

// Whether the record's bytes per site, typesize * datacount, are positive
// and equal to datum_size, what a caller gives per site.
bool datum_size_agrees(const VORN_RecordInfo* info, size_t datum_size);

// Number of nodes on which `failed` is true (collective).
int count_failures(bool failed);
// The master I/O node's value, on every node (collective).
int master_int(int value, DML_Layout* layout);
// The master's string (length, then bytes) on every node (collective),
// read from the file named file (for the message of a text too long).
void broadcast_string(VORN_String* s, DML_Layout* layout, const char* file);

}  // namespace vorn_detail

#endif
