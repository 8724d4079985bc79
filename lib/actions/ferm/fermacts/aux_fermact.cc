// The auxiliary action group as text (see aux_fermact.h).
#include "actions/ferm/fermacts/aux_fermact.h"

#include <sstream>

namespace Veltra {

std::string auxFermActText(ZAM::XMLReader& top) {
  if (top.count("AuxFermAct") != 1) throw std::string("No auxilliary action");
  ZAM::XMLReader aux(top, "AuxFermAct");
  std::ostringstream os;
  aux.print(os);
  return os.str();
}

}  // namespace Veltra
