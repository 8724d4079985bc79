// The names of the building-block files, made from the user's pattern
// without handing the pattern to printf.
//
//  formatBBFileName(pattern, mom)  the pattern with its conversions
//      replaced, in order, by: the sign character of mom[2] ('-' when
//      negative, '+' otherwise), |mom[2]|, then the same two for mom[1],
//      then for mom[0]. Only the conversions of that fixed sequence are
//      allowed: %c, %d, %c, %d, %c, %d (any leading part of it, so a
//      pattern may use fewer), each with optional flags and a width of at
//      most 255; the flags of %c are '-', those of %d any of "-+ 0". "%%"
//      is a literal '%'. Anything else (another conversion, a precision, a
//      '*' width, a length modifier, a seventh conversion, a '%' at the
//      end) throws a std::string naming the pattern and the offending
//      conversion. mom must have 3 entries. The result follows printf's
//      rules for these conversions.
#ifndef VELTRA_BUILDING_BLOCK_FILE_NAMES_H
#define VELTRA_BUILDING_BLOCK_FILE_NAMES_H

#include <string>

#include "zam_multi.h"

namespace Veltra {

std::string formatBBFileName(const std::string& pattern, const ZAM::multi1d<int>& mom);

}  // namespace Veltra

#endif
