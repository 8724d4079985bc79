# Boundary conditions and field states: the gauge and fermion boundary
# conditions (periodic, simple, twisted and the Schroedinger-functional
# kinds) with their factories and registries, and the gauge and fermion
# states (periodic, simple, stout, SLIC) with their creators.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugebcs/param_checks.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugebcs/periodic_gaugebc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugebcs/simple_gaugebc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugebcs/schroedinger_gaugebc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugebcs/schr_gaugebcs.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugebcs/gaugebc_aggregate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermbcs/simple_fermbc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermbcs/periodic_fermbc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermbcs/twisted_fermbc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermbcs/schroedinger_fermbc.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermbcs/schr_fermbcs.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermbcs/fermbcs_aggregate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugestates/state_group.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugestates/simple_gaugestate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugestates/stout_gaugestate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/gauge/gaugestates/gauge_createstate_aggregate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermstates/stout_fermstate_params.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermstates/simple_fermstate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermstates/stout_fermstate.cc
  ${CMAKE_CURRENT_LIST_DIR}/actions/ferm/fermstates/ferm_createstate_aggregate.cc)
