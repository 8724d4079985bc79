// The start configuration of a run: the input's Cfg group.
//
// Cfg_t    the input's Cfg group: cfg_type, what to start from (a built-in
//          start or the format of the file to read), and cfg_file, the file
//          handed to a reader (ignored by the built-in starts). A declared
//          record (core/param_record.h).
//  read(xml, path, cfg)   collective: cfg_type by name through the CfgType
//                         string map, then cfg_file as a string, below the
//                         element at path (callers pass "Cfg"). Reader
//                         failures, an unknown type string included, pass to
//                         the caller as std::string exceptions.
//  write(xml, name, cfg)  the group Cfg (always this name) holding cfg_type
//                         (as its string) and cfg_file; as a member of
//                         another record, the member's element.
#ifndef VELTRA_CFG_IO_H
#define VELTRA_CFG_IO_H

#include <string>

#include "core/enum_io/enum_cfgtype_io.h"
#include "core/param_record.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct Cfg_t {
  CfgType cfg_type;
  std::string cfg_file;
  static const RecordLayout<Cfg_t>& layout();
};

inline void read(ZAM::XMLReader& xml, const std::string& path, Cfg_t& cfg) {
  readRecord(xml, path, cfg);
}
// Own writer name: the group is always Cfg, whatever name the caller gives.
inline void write(ZAM::XMLWriter& xml, const std::string& /*name*/, const Cfg_t& cfg) {
  writeRecord(xml, "Cfg", cfg);
}

}  // namespace Veltra

#endif
