// The sign argument of operators and displacements: PLUS (+1) applies the
// operator itself, MINUS (-1) its adjoint (for a displacement: the opposite
// displacement).
#ifndef VELTRA_PLUS_MINUS_H
#define VELTRA_PLUS_MINUS_H

namespace Veltra {

enum PlusMinus { PLUS = 1, MINUS = -1 };

}  // namespace Veltra

#endif
