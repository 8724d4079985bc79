// Text taken from foreign files on its way into XML.
//
// xmlSafeText(raw)
//     raw with every byte that an XML 1.0 document cannot hold replaced by
//     '?': bytes that are not part of a well-formed UTF-8 sequence (a byte
//     of another 8-bit code, a cut or overlong sequence, a surrogate) and
//     the control characters other than tab, line feed and carriage
//     return. Everything else, '&', '<' and '>' included, is kept: the XML
//     writers escape those. The header records of the gauge files keep the
//     raw text (so a file written again gets the same bytes) and write this
//     form into XML, so a time stamp or banner full of binary noise still
//     gives a document that parses.
//
// openRecordXML(xml, name, record, failure)
//     collective: opens xml on a document holding `record` written by its
//     XML writer as the group `name` (the record XML of a field read from a
//     file); a parse failure ends the job with `failure` and the text.
// latticeExtents()
//     the text check (core/param_record.h, textCheck) of a header record's
//     nrow: 4 entries, else "<Record>: nrow has <n> entries; a lattice has
//     4".
#ifndef VELTRA_XML_TEXT_H
#define VELTRA_XML_TEXT_H

#include <string>

#include "core/caught_error.h"
#include "core/param_record.h"
#include "zam_init.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

std::string xmlSafeText(const std::string& raw);

checks::Check<ZAM::multi1d<int>> latticeExtents();

template <class Record>
void openRecordXML(ZAM::XMLReader& xml, const std::string& name, const Record& record,
                   const std::string& failure) {
  ZAM::XMLBufferWriter buffer;
  write(buffer, name, record);
  try {
    xml.open(buffer);
  } catch (const std::string& e) {
    fatalCaught(failure, e);
  }
}

}  // namespace Veltra

#endif
