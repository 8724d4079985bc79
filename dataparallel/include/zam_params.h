// Fixed extents of the data-parallel layer's site types.
//
//  Nc: colours of every colour vector and matrix (3).
//  Ns: spin components of the Wilson-type spin vectors and matrices (4); the
//      staggered types have spin extent 1.
//  Nd: space-time directions (4).
#ifndef ZAM_PARAMS_H
#define ZAM_PARAMS_H

namespace ZAM {

constexpr int Nc = 3;
constexpr int Ns = 4;
constexpr int Nd = 4;

}  // namespace ZAM

#endif
