// The solver factories of staggered fields: the linear-operator, normal-
// operator and multi-shift normal-operator factories on
// LatticeStaggeredFermion, keyed by invType with the creation arguments
// (reader, path, operator handle) of their four-spin counterparts
// (syssolver_factories.h). No kind is registered in them: the staggered
// measurements solve through the even-odd solver of the asqtad action, so
// a request ends in the factory's miss (its listing and the text
// exception "Factory error: unknown identifier: id = KEY").
#ifndef VELTRA_SYSSOLVER_FACTORIES_S_H
#define VELTRA_SYSSOLVER_FACTORIES_S_H

#include "actions/ferm/invert/syssolver_factories.h"

namespace Veltra {

typedef Handle<const LinearOperator<ZAM::LatticeStaggeredFermion>> StaggeredLinOpHandle;

namespace syssolver_detail {
template <template <class> class Kind>
using StaggeredFactory = SingletonHolder<ObjectFactory<
    Kind<ZAM::LatticeStaggeredFermion>, std::string,
    typename MakeTypelist<ZAM::XMLReader&, const std::string&, StaggeredLinOpHandle>::Result,
    Kind<ZAM::LatticeStaggeredFermion>* (*)(ZAM::XMLReader&, const std::string&,
                                            StaggeredLinOpHandle),
    StringFactoryError>>;
}  // namespace syssolver_detail

typedef syssolver_detail::StaggeredFactory<LinOpSystemSolver> TheLinOpStagFermSystemSolverFactory;
typedef syssolver_detail::StaggeredFactory<MdagMSystemSolver> TheMdagMStagFermSystemSolverFactory;
typedef syssolver_detail::StaggeredFactory<MdagMMultiSystemSolver>
    TheMdagMStagFermMultiSystemSolverFactory;

}  // namespace Veltra

#endif
