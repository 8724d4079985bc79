// Anisotropy parameters (see aniso_io.h).
#include "io/aniso_io.h"

#include <ostream>

#include "zam_stdio.h"

namespace Veltra {

void read(ZAM::XMLReader& xml, const std::string& path, AnisoParam_t& param) {
  ZARIR::cout << "Reading an AnisoParam_t" << std::endl;
  ZAM::XMLReader paramtop(xml, path);
  bool anisoP = false;
  ZAM::read(paramtop, "anisoP", anisoP);
  if (!anisoP) {
    param = AnisoParam_t();
    return;
  }
  param.anisoP = true;
  ZAM::read(paramtop, "t_dir", param.t_dir);
  ZAM::read(paramtop, "xi_0", param.xi_0);
  if (paramtop.count("nu") > 0)
    ZAM::read(paramtop, "nu", param.nu);
  else
    param.nu = 1.0;
}

void write(ZAM::XMLWriter& xml, const std::string& path, const AnisoParam_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "anisoP", param.anisoP);
  ZAM::write(xml, "t_dir", param.t_dir);
  ZAM::write(xml, "xi_0", param.xi_0);
  ZAM::write(xml, "nu", param.nu);
  ZAM::pop(xml);
}

}  // namespace Veltra
