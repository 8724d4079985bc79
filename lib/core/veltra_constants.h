// Constants that every unit of the physics library may use.
//  fuzz   the tolerance of zero tests (1e-10);
//  twopi  2 pi.
#ifndef VELTRA_CONSTANTS_H
#define VELTRA_CONSTANTS_H

namespace Veltra {

constexpr double fuzz = 1.0e-10;
constexpr double twopi = 6.283185307179586476925286;

}  // namespace Veltra

#endif
