// The parameter checks of the readers that are not declared records (the
// sources, sinks and smearings of the measurements): thin forms of the
// checks of declared records (core/param_record.h), with their one message
// form "RECORD: Invalid WHAT. Should be SHOULD  but is IS". A refused value
// ends the job through ZAM::fatal, on every node alike (the values come from
// the XML reader, which gives each node the same). Declared records use
// the checks of core/param_record.h in their declarations instead.
//
//  invalidParamText(record, what, should, is)  the refusal's text; for
//      example "MOMENTUM_VOLUME_SOURCE: Invalid size for mom. Should be 4
//      but is 3". Callers end the job with ZAM::fatal(invalidParamText(...)).
//  checkSize(record, element, expected, actual)  refuses an array `element`
//      whose length is not `expected` ("size for ELEMENT").
//  checkDirection(record, element, value)  refuses a direction outside
//      0..Nd-1 (checks::direction: "value for ELEMENT", "between 0 and 3").
#ifndef VELTRA_PARAM_CHECKS_H
#define VELTRA_PARAM_CHECKS_H

#include <string>

namespace Veltra {

std::string invalidParamText(const std::string& record, const std::string& what,
                             const std::string& should, int is);
void checkSize(const std::string& record, const std::string& element, int expected, int actual);
void checkDirection(const std::string& record, const std::string& element, int value);

}  // namespace Veltra

#endif
