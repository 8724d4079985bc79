# Gauge and field utilities: reunitarisation, traceless antihermitian
# projection, exponentials, stout smearing with its coefficients, SU(2)
# subgroups and SU(3) projection, double shifts, the three-index tensors,
# the disordered and weak-field starts; spin-basis change and spin/colour
# transfers; momentum sets and time-slice Fourier sums.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/reunit.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/taproj.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/expmat.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/stout_coeffs.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/stout_utils.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/su2_subgroups.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/su3proj.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/shift2.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/tensors3d.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/hotst.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/weak_field.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/ferm/diractodr.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/ferm/transf.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/ft/sftmom.cc)
