// The data-parallel layer for its users: include this header only.
//
// It brings start-up and diagnostics (zam_init.h), the lattice layout and
// its coordinate fields, sets and subsets, arrays, the site types with their
// field and one-value containers (LatticeFermion, LatticeColorMatrix, Real,
// ...), and whole-lattice arithmetic: operators and site functions on
// fields build expression trees, which assignments, compound assignments,
// pokes and constructors evaluate in one pass over a subset.
#ifndef ZAM_H
#define ZAM_H

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_types.h"

#include "zam_expr.h"
#include "zam_forEach.h"
#include "zam_operators.h"
#include "zam_functions.h"
#include "zam_evaluate.h"
#include "zam_assign.h"
#include "zam_latticecoord.h"

#endif
