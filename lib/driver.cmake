# Program driver: initialisation and command line, program information,
# the start configuration and gauge start-up, the
# measurement interface with its reader and aggregate, the default gauge
# field, and the gauge observables with the PLAQUETTE and POLYAKOV_LOOP
# measurements.
list(APPEND VELTRA_LIB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/init/veltra_init.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/info/proginfo.cc
  ${CMAKE_CURRENT_LIST_DIR}/io/gauge_startup.cc
  ${CMAKE_CURRENT_LIST_DIR}/util/gauge/unit_gauge.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/glue/mesplq.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/abs_inline_measurement.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/make_xml_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/measurement_frame.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/inline_aggregate.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/io/default_gauge_field.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/glue/glue_gauge_state.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/glue/inline_plaquette.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/glue/inline_polylp.cc
  ${CMAKE_CURRENT_LIST_DIR}/meas/inline/glue/inline_glue_aggregate.cc)
