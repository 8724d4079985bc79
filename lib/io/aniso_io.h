// The anisotropy parameters of Wilson-type actions and operators: a lattice
// whose spacing in the direction t_dir differs from that of the other three.
//
// AnisoParam_t   anisoP (false: isotropic, the other fields at their
//                defaults), t_dir (3), xi_0 (1.0: the hopping terms off t_dir
//                are divided by it), nu (1.0: and multiplied by it).
//                A declared record (core/param_record.h):
// read(xml, path, param)
//     collective: prints "Reading an AnisoParam_t", then reads anisoP; when
//     true t_dir and xi_0 (required) and nu (1.0 when absent); when false the
//     record becomes the default whatever else the group holds. Values are
//     not checked; text errors of the reader pass to the caller. The same
//     when the record is a member of another declared record.
// write(xml, path, param)
//     the group `path` with anisoP, t_dir, xi_0 and nu, always all four.
#ifndef VELTRA_ANISO_IO_H
#define VELTRA_ANISO_IO_H

#include <string>

#include "core/param_record.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct AnisoParam_t {
  bool anisoP = false;
  int t_dir = 3;
  double xi_0 = 1.0;
  double nu = 1.0;
  static const RecordLayout<AnisoParam_t>& layout();
};
VELTRA_RECORD_IO(AnisoParam_t)

}  // namespace Veltra

#endif
