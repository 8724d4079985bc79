// The message of the error a handler caught, for the fatal end that follows
// it: the output's Failure element holds the fatal line and, beside it, the
// caught error's own message (cause), also where the line does not carry it
// ("Error: no fermact found").
//
//  caughtMessage()  inside a catch handler or a function it calls: the
//      message of the exception being handled, a std::string or a const
//      char* as it is, the what() of a std::exception; empty for an
//      exception of any other type and outside every handler.
//  fatalCaught(parts...)  inside a catch handler: ends the job as ZAM::fatal
//      does (collective, code 1, the parts' line on the error stream), with
//      caughtMessage() as the cause (ZAM::fatalWithCause). Prints nothing
//      more than ZAM::fatal: a handler that shows the message prints it
//      itself.
//  fatalCaughtInContext(parts...)  fatalCaught of the parts' text with the
//      reading context (withReadingContext, core/param_record.h), as
//      fatalInContext ends.
#ifndef VELTRA_CAUGHT_ERROR_H
#define VELTRA_CAUGHT_ERROR_H

#include <string>

#include "core/param_record.h"
#include "zam_init.h"

namespace Veltra {

std::string caughtMessage();

template <class... Parts>
[[noreturn]] void fatalCaught(const Parts&... parts) {
  ZAM::fatalWithCause(caughtMessage(), parts...);
}

template <class... Parts>
[[noreturn]] void fatalCaughtInContext(const Parts&... parts) {
  fatalCaught(withReadingContext(ZAM::fatal_detail::text(parts...)));
}

}  // namespace Veltra

#endif
