// Checks of boundary-condition and state parameters where they are read:
// array lengths that the operations index and values that choose a
// direction or a count. A refused value ends the job through ZAM::fatal, on
// every node alike (the values come from the XML reader, which gives each
// node the same).
//
//  invalidParamText(record, what, should, is)  the refusal's text "RECORD:
//      Invalid WHAT. Should be SHOULD  but is IS"; for example
//      "TwistedFermBCParams: Invalid size for boundary. Should be 4  but is
//      3". Callers end the job with ZAM::fatal(invalidParamText(...)).
//  checkSize(record, element, expected, actual)  refuses an array `element`
//      whose length is not `expected` ("size for ELEMENT").
//  checkDirection(record, element, value)  refuses a direction outside
//      0..Nd-1 ("value for ELEMENT", "between 0 and 3").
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
