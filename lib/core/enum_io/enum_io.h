// The enumerations read and written in XML by name, in one include. Each
// has its own header with its strings, values and namespace.
#ifndef VELTRA_ENUM_IO_H
#define VELTRA_ENUM_IO_H

#include "core/enum_io/enum_cfgtype_io.h"
#include "core/enum_io/enum_coeffs_io.h"
#include "core/enum_io/enum_eigenvectype_io.h"
#include "core/enum_io/enum_overlap_inner_solver_io.h"
#include "core/enum_io/enum_quarkspintype_io.h"
#include "core/enum_io/enum_stochsrc_io.h"
#include "core/enum_io/enum_volfmt_io.h"
#include "core/enum_io/enum_wvfkind_io.h"

#endif
