// Anisotropy parameters (see aniso_io.h).
#include "io/aniso_io.h"

#include <ostream>

#include "zam_stdio.h"

namespace Veltra {

// Describes the record once, on the first call, as a member list in which anisoP stands first
// because the conditions on t_dir, xi_0 and nu test its value.
const RecordLayout<AnisoParam_t>& AnisoParam_t::layout() {
  using A = AnisoParam_t;
  const auto anisotropic = [](const A& a) { return a.anisoP; };
  static const RecordLayout<A> l =
      RecordLayout<A>("AnisoParam_t")
          // The announcement comes before the group is looked up.
          .guardWhole([](const std::function<void()>& read) {
            ZARIR::cout << "Reading an AnisoParam_t" << std::endl;
            read();
          })
          .member("anisoP", &A::anisoP)
          .member("t_dir", &A::t_dir)
          .readIf(anisotropic)
          .member("xi_0", &A::xi_0)
          .readIf(anisotropic)
          .optional("nu", &A::nu, 1.0)
          .readIf(anisotropic)
          .finally([](A& a) {
            // Clears values the record held before the read: with xi_0 at 2.5 and anisoP read as
            // false, xi_0 ends at 1.0.
            if (!a.anisoP) a = A();
          });
  return l;
}

}  // namespace Veltra
