// Drives the refusals of declared parameter records, one per run, chosen by
// the first argument; each reads one record from a text and must end the
// job with code 1 and the record's message:
//   direction   a direction of 4
//   version     a version the record does not accept
//   numRestarts the conjugate-gradient record's own refusal
//   guarded     a missing member of a record that guards its whole reading
//   guard       a missing member under a guard that ends the job on text
//   require     a size refused outside a record's reading
//   enforce     a check's refusal enforced outside a record
// A case that is not refused ends with "probe done" (accepted: a record
// that passes its checks, and an empty refusal enforced).
#include <cstring>
#include <string>

#include "actions/ferm/invert/syssolver_cg_params.h"
#include "core/param_record.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;

namespace {

struct Probed {
  int mu = 0;
  double width = 0;
  static const RecordLayout<Probed>& layout() {
    static const RecordLayout<Probed> l =
        RecordLayout<Probed>("ProbedParams")
            .version(Versions{{2, 3}, 3}.refusal("ProbedParams: parameter version "))
            .optional("mu", &Probed::mu)
            .check(checks::direction())
            .optional("width", &Probed::width)
            .check(checks::finite<double>());
    return l;
  }
};

// A record whose reading is one guarded step.
struct WholeGuarded {
  double width = 0;
  static const RecordLayout<WholeGuarded>& layout() {
    static const RecordLayout<WholeGuarded> l =
        RecordLayout<WholeGuarded>("GuardedParams")
            .guardWhole(endOnText("Guarded: caught "))
            .member("width", &WholeGuarded::width);
    return l;
  }
};

// A record whose entries after the guard end the job on a text error.
struct Guarded {
  int n = 0;
  static const RecordLayout<Guarded>& layout() {
    static const RecordLayout<Guarded> l =
        RecordLayout<Guarded>("Guarded")
            .guard(endOnText("Guarded: reading failed: ", "\nExiting"))
            .member("n", &Guarded::n);
    return l;
  }
};

void readText(const std::string& text, const std::string& which) {
  std::istringstream is(text);
  ZAM::XMLReader xml(is);
  if (which == "numRestarts") {
    readRecord<SysSolverCGParams>(xml, "/Param");
  } else if (which == "guarded") {
    readRecord<WholeGuarded>(xml, "/Param");
  } else if (which == "guard") {
    readRecord<Guarded>(xml, "/Param");
  } else {
    readRecord<Probed>(xml, "/Param");
  }
}

}  // namespace

int main(int argc, char** argv) {
  ZAM::ZAM_initialize(&argc, &argv);
  const std::string which = argc > 1 ? argv[1] : "";
  if (which == "direction")
    readText("<Param><version>2</version><mu>4</mu></Param>", which);
  else if (which == "version")
    readText("<Param><version>1</version></Param>", which);
  else if (which == "numRestarts")
    readText("<Param><RsdCG>1e-8</RsdCG><MaxCG>10</MaxCG><numRestarts>0</numRestarts></Param>",
             which);
  else if (which == "guarded")
    readText("<Param><other>1</other></Param>", which);
  else if (which == "guard")
    readText("<Param></Param>", which);
  else if (which == "require")
    checks::require(checks::size(4), "Required", "b", ZAM::multi1d<int>(3));
  else if (which == "enforce")
    checks::enforce(checks::atLeast(1)("ProbedSlice", "n", 0));
  else if (which == "accepted") {
    readText("<Param><version>3</version><mu>3</mu><width>2.5</width></Param>", which);
    checks::enforce(checks::atLeast(1)("ProbedSlice", "n", 1));
  }
  ZARIR::cout << "probe done" << std::endl;
  ZAM::ZAM_finalize();
  return 0;
}
