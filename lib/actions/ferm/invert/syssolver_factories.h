// The abstract solver kinds and their process-wide factories. Each factory
// is a SingletonHolder'd ObjectFactory keyed by the invType of a solver
// group; its creation functions take (reader, path of the group, Handle on
// the operator) and return a new solver that holds the operator's Handle.
// "CG_INVERTER" is the one key each knows once registered
// (syssolver_cg.h).
//
// LinOpSystemSolver<T>       solves A psi = chi        TheLinOpFermSystemSolverFactory
// MdagMSystemSolver<T>       solves A^dag A psi = chi  TheMdagMFermSystemSolverFactory
// PolyPrecSystemSolver<T>    solves with a polynomial-preconditioned
//                            operator                  ThePolyPrecFermSystemSolverFactory
// MdagMMultiSystemSolver<T>  solves (M + shift_i) psi_i = chi for the
//                            hermitian M it is given   TheMdagMFermMultiSystemSolverFactory
// and on arrays of fermion fields, with a Handle on a LinearOperatorArray:
// LinOpSystemSolverArray<T>       TheLinOpFermSystemSolverArrayFactory
// MdagMSystemSolverArray<T>       TheMdagMFermSystemSolverArrayFactory
// MdagMMultiSystemSolverArray<T>  TheMdagMFermMultiSystemSolverArrayFactory
// Each kind derives virtually from its interface and adds nothing.
#ifndef VELTRA_SYSSOLVER_FACTORIES_H
#define VELTRA_SYSSOLVER_FACTORIES_H

#include <string>

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"

namespace Veltra {

template <class T>
class LinOpSystemSolver : virtual public SystemSolver<T> {
 public:
  ~LinOpSystemSolver() override {}
};

template <class T>
class MdagMSystemSolver : virtual public SystemSolver<T> {
 public:
  ~MdagMSystemSolver() override {}
};

template <class T>
class PolyPrecSystemSolver : virtual public SystemSolver<T> {
 public:
  ~PolyPrecSystemSolver() override {}
};

template <class T>
class MdagMMultiSystemSolver : virtual public MultiSystemSolver<T> {
 public:
  ~MdagMMultiSystemSolver() override {}
};

template <class T>
class LinOpSystemSolverArray : virtual public SystemSolverArray<T> {
 public:
  ~LinOpSystemSolverArray() override {}
};

template <class T>
class MdagMSystemSolverArray : virtual public SystemSolverArray<T> {
 public:
  ~MdagMSystemSolverArray() override {}
};

template <class T>
class MdagMMultiSystemSolverArray : virtual public MultiSystemSolverArray<T> {
 public:
  ~MdagMMultiSystemSolverArray() override {}
};

typedef Handle<const LinearOperator<ZAM::LatticeFermion>> FermLinOpHandle;
typedef Handle<const LinearOperatorArray<ZAM::LatticeFermion>> FermLinOpArrayHandle;

namespace syssolver_detail {
template <template <class> class Kind, class OpHandle = FermLinOpHandle>
using Factory = SingletonHolder<ObjectFactory<
    Kind<ZAM::LatticeFermion>, std::string,
    typename MakeTypelist<ZAM::XMLReader&, const std::string&, OpHandle>::Result,
    Kind<ZAM::LatticeFermion>* (*)(ZAM::XMLReader&, const std::string&, OpHandle),
    StringFactoryError>>;
}  // namespace syssolver_detail

typedef syssolver_detail::Factory<LinOpSystemSolver> TheLinOpFermSystemSolverFactory;
typedef syssolver_detail::Factory<MdagMSystemSolver> TheMdagMFermSystemSolverFactory;
typedef syssolver_detail::Factory<PolyPrecSystemSolver> ThePolyPrecFermSystemSolverFactory;
typedef syssolver_detail::Factory<MdagMMultiSystemSolver> TheMdagMFermMultiSystemSolverFactory;
typedef syssolver_detail::Factory<LinOpSystemSolverArray, FermLinOpArrayHandle>
    TheLinOpFermSystemSolverArrayFactory;
typedef syssolver_detail::Factory<MdagMSystemSolverArray, FermLinOpArrayHandle>
    TheMdagMFermSystemSolverArrayFactory;
typedef syssolver_detail::Factory<MdagMMultiSystemSolverArray, FermLinOpArrayHandle>
    TheMdagMFermMultiSystemSolverArrayFactory;

// The aggregates, one per factory: each registers the factory's members
// once (its own flag) and returns their AND.
namespace LinOpSysSolverEnv {
bool registerAll();
}
namespace MdagMSysSolverEnv {
bool registerAll();
}
namespace PolyPrecSysSolverEnv {
bool registerAll();
}
namespace MdagMMultiSysSolverEnv {
bool registerAll();
}
namespace LinOpSysSolverArrayEnv {
bool registerAll();
}
namespace MdagMSysSolverArrayEnv {
bool registerAll();
}
namespace MdagMMultiSysSolverArrayEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
