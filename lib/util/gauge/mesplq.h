// Elementary observables of a gauge field u (Nd = 4 LatticeColorMatrix
// fields, u[mu] the links in direction mu): the plaquette of each plane,
// their means, the average link trace and the Polyakov loops.
//
// All functions are collective (shifts and global sums) and give the same
// result on every node. V is the lattice volume, Nc = 3, and tDir() = 3 is
// the time direction: planes 03, 13, 23 are temporal, 01, 02, 12 spatial.
//
//  MesPlq(u, plane_plaq, link)
//      plane_plaq (resized to Nd x Nd) [mu][nu] = [nu][mu] = sum over x of
//      Re tr[U_mu(x) U_nu(x+mu) U_mu(x+nu)^+ U_nu(x)^+] / (Nc V), computed
//      for mu = 1..3, nu < mu; the diagonal is set to 0. link = sum over
//      mu and x of Re tr U_mu(x) / (Nd Nc V).
//  MesPlq(u, w_plaq, s_plaq, t_plaq, plane_plaq, link)
//      also the means of the six planes, of the spatial and of the temporal
//      planes.
//  MesPlq(u, w_plaq, s_plaq, t_plaq, link)
//      the same without the plane array.
//  writePlaquettes(xml, u)
//      writes, at the writer's position, w_plaq, s_plaq, t_plaq,
//      plane_01_plaq, plane_02_plaq, plane_12_plaq, plane_03_plaq,
//      plane_13_plaq, plane_23_plaq and link.
//  MesPlq(xml, name, u)
//      writes the group `name` holding those values and pollp (one elem per
//      direction with re and im of its Polyakov loop).
//  polylp(u, poly_loop, mu)
//      the Polyakov loop in direction mu (0..3): the site average of
//      tr[U_mu(x) U_mu(x+mu) ... U_mu(x+(L_mu-1)mu)] / Nc.
//  polylp(u, poly_loop)
//      poly_loop resized to Nd and filled for mu = 0..3.
// A unit field gives 1 for every plaquette and the link, and 1 + 0i for
// every Polyakov loop.
#ifndef VELTRA_MESPLQ_H
#define VELTRA_MESPLQ_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

int tDir();

void MesPlq(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::multi2d<double>& plane_plaq,
            double& link);
void MesPlq(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, double& w_plaq, double& s_plaq,
            double& t_plaq, ZAM::multi2d<double>& plane_plaq, double& link);
void MesPlq(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, double& w_plaq, double& s_plaq,
            double& t_plaq, double& link);
void writePlaquettes(ZAM::XMLWriter& xml, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);
void MesPlq(ZAM::XMLWriter& xml, const std::string& xml_group,
            const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

void polylp(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::Complex& poly_loop, int mu);
void polylp(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::multi1d<ZAM::Complex>& poly_loop);

// A one-value complex number from its two parts, and the parts back.
ZAM::Complex makeComplex(double re, double im);
double realPart(const ZAM::Complex& c);
double imagPart(const ZAM::Complex& c);

}  // namespace Veltra

#endif
