// Helpers of the eigenvector file and overlap state record tests on a 4^4
// lattice: the fixture, file stems per process count, a record's text and a
// record read from a text, element counts, and the header of an eigenvector
// file set.
#ifndef VELTRA_TESTS_EIGEN_RECORD_TEST_UTIL_H
#define VELTRA_TESTS_EIGEN_RECORD_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "reference_dslash_test_util.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

namespace eigenrecordtest {

using namespace Veltra;
using linoptest::randomFermion;
using linoptest::sameSites;
using statestest::xmlOf;
using ZAM::LatticeFermion;
using ZAM::multi1d;

struct Lattice4 : public ::testing::Test {
  Lattice4() { gaugetest::ensureLayout(4, 4, 4, 4); }
};

inline double d(const ZAM::Real& r) { return gaugetest::toDouble(r); }

inline std::string fileStem(const std::string& what) {
  return "eigenio_" + what + "_np" + std::to_string(ZAM::Layout::numNodes());
}

// The text a record writer gives, without the prologue.
template <class R>
std::string xmlText(const std::string& name, const R& r) {
  ZAM::XMLBufferWriter w;
  write(w, name, r);
  return w.printCurrentContext();
}

template <class R>
R readFrom(const std::string& text, const std::string& path) {
  R r;
  auto xml = xmlOf(text);
  read(*xml, path, r);
  return r;
}

inline int count(const std::string& text, const std::string& path) {
  auto xml = xmlOf(text);
  return xml->count(path);
}

const char* const kHeaderXml =
    "<InputParams><Param><version>1</version>"
    "<FermionAction><FermAct>WILSON</FermAct><Mass>-0.4</Mass>"
    "<boundary>1 1 1 -1</boundary></FermionAction>"
    "<nrow>4 4 4 4</nrow><rng><Seed><elem>11</elem><elem>0</elem><elem>0</elem>"
    "<elem>7</elem></Seed></rng></Param>"
    "<RitzParams><Neig>5</Neig><RsdR>1e-06</RsdR><RsdA>0.0001</RsdA><RsdZero>1e-08</RsdZero>"
    "<ProjApsiP>true</ProjApsiP><Ndummy>2</Ndummy><GammaFactor>0.1</GammaFactor>"
    "<MaxKS>200</MaxKS><MaxCG>1000</MaxCG><MinKSIter>5</MinKSIter><MaxKSIter>200</MaxKSIter>"
    "<Nrenorm>10</Nrenorm></RitzParams>"
    "<Cfg><cfg_type>UNIT</cfg_type><cfg_file>dummy</cfg_file></Cfg>"
    "<StateInfo><NWilsVec>5</NWilsVec></StateInfo>"
    "<Eigen><eigen_file_stem>ev</eigen_file_stem><eigen_volfmt>SINGLEFILE</eigen_volfmt>"
    "</Eigen></InputParams>";

// ---- Parameter groups ----------------------------------------------------------------------

typedef Lattice4 EigenGroups;

}  // namespace eigenrecordtest

#endif
