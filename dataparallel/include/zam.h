// The data-parallel layer for its users: include this header only.
//
// It brings start-up and diagnostics (zam_init.h), the lattice layout and
// its coordinate fields, sets and subsets, arrays, the site types with their
// field and one-value containers (LatticeFermion, LatticeColorMatrix, Real,
// ...), and whole-lattice arithmetic: operators and site functions on
// fields build expression trees, which assignments, compound assignments,
// pokes and constructors evaluate in one pass over a subset. Shifts,
// global reductions and random fills return fields and one-value
// containers that enter expressions as ordinary operands. Timers, the
// primary-node streams and the XML, text and binary file streams complete
// the layer.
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
#include "zam_fastpaths.h"
#include "zam_latticecoord.h"

#include "zam_map.h"
#include "zam_random.h"
#include "zam_reduction.h"

#include "zam_binaryio.h"
#include "zam_fieldio.h"
#include "zam_vornio.h"
#include "zam_stdio.h"
#include "zam_textio.h"
#include "zam_timer.h"
#include "zam_xmlio.h"

#endif
