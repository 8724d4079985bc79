// The fermion boundary-condition registry.
//
//  WilsonTypeFermBCEnv::registerAll()  registers, once, the eight kinds in
//      this order: SIMPLE_FERMBC, PERIODIC_FERMBC, TWISTED_FERMBC and the
//      Schroedinger-functional TRIVIAL, NONPERT, COUPLING, CHROMOMAG and
//      DIRICHLET kinds; all are called whatever their results; returns
//      their AND.
//  WilsonTypeFermBCEnv::reader(xml, path)  collective: the fermion BC of the
//      element at path, in a new Handle: with a FermionBC group, the kind
//      its FermBC element names, made from the parameters inside the group;
//      otherwise, with a bare `boundary` array, SIMPLE_FERMBC from the
//      element itself; with neither, prints "Error: neither FermionBC group
//      nor boundary found" and ends the job through ZAM::fatal. An unknown key
//      (the factory's listing and text) and the kinds' reader failures pass to
//      the caller.
#ifndef VELTRA_FERMBCS_AGGREGATE_H
#define VELTRA_FERMBCS_AGGREGATE_H

#include <string>

#include "actions/ferm/fermbcs/fermbc.h"
#include "core/handle.h"
#include "zam_xml_reader.h"

namespace Veltra {
namespace WilsonTypeFermBCEnv {

bool registerAll();
Handle<WilsonTypeFermBC> reader(ZAM::XMLReader& xml, const std::string& path);

}  // namespace WilsonTypeFermBCEnv
}  // namespace Veltra

#endif
