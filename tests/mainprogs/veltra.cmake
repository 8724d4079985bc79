# End-to-end runs of the veltra program: command line, the whole output of
# a run on 1 and 4 processes (checked by xml_check, which reads the file with
# libxml2 on its own), and the input and measurement errors that end a run.
if(NOT TARGET veltra)
  return()
endif()
add_executable(xml_check ${CMAKE_CURRENT_LIST_DIR}/xml_check.cc)
target_link_libraries(xml_check PRIVATE LibXml2::LibXml2)

set(VELTRA $<TARGET_FILE:veltra>)
set(IN ${CMAKE_CURRENT_LIST_DIR}/inputs)
set(RUNS ${CMAKE_CURRENT_BINARY_DIR}/runs)
set(CHECK $<TARGET_FILE:xml_check>)

# A check of an output file, run after the test that writes it.
function(veltra_add_xml_check NAME FIXTURE)
  add_test(NAME ${NAME} COMMAND ${CHECK} ${ARGN} WORKING_DIRECTORY ${RUNS})
  set_tests_properties(${NAME} PROPERTIES FIXTURES_REQUIRED "${FIXTURE}" LABELS run TIMEOUT 60)
endfunction()

# ---- Command line -------------------------------------------------------------
veltra_add_run_test(veltra_help COMMAND ${VELTRA} -i other.xml --help -o late.xml NPROCS 2
  EXIT 0 WORKDIR ${RUNS}
  STDERR "Usage: [^\n]*veltra  <options>\n   -h           help\n   --help       help\n   -i           \\[\\./other\\.xml\\]  xml input file name\n   --veltra-i   \\[\\./other\\.xml\\]  xml input file name\n   -o           \\[\\./XMLDAT\\]  xml output file name\n   --veltra-o   \\[\\./XMLDAT\\]  xml output file name\n   -l           \\[\\./XMLLOG\\]  xml log file name\n   --veltra-l   \\[\\./XMLLOG\\]  xml log file name\n   -cwd         \\[\\.\\][^\n]*\n   --veltra-cwd \\[\\.\\][^\n]*\n\n"
  NOT_STDOUT "Linkage")
# "-h" belongs to the data-parallel layer, which prints its own usage and
# ends the job with code 1 before the program's options are read.
veltra_add_run_test(veltra_layer_help COMMAND ${VELTRA} --help -h NPROCS 1 EXIT 1
  WORKDIR ${RUNS} STDERR "-geom" NOT_STDERR "xml input file name")
foreach(opt i o l cwd)
  veltra_add_run_test(veltra_dangling_${opt} COMMAND ${VELTRA} -V -${opt} NPROCS 2 EXIT 1
    WORKDIR ${RUNS} STDERR "Error: dangling -${opt} specified. \n" NOT_STDOUT "Linkage")
  veltra_add_run_test(veltra_dangling_long_${opt} COMMAND ${VELTRA} --veltra-${opt} NPROCS 1
    EXIT 1 WORKDIR ${RUNS} STDERR "Error: dangling -${opt} specified. \n" NOT_STDOUT "Linkage")
endforeach()
# A value is taken verbatim, even one that looks like an option.
veltra_add_run_test(veltra_value_looks_like_option COMMAND ${VELTRA} -i -o NPROCS 1 EXIT 1
  WORKDIR ${RUNS} STDERR "Error opening read file = \\./-o\n")
veltra_add_run_test(veltra_missing_input COMMAND ${VELTRA} -i nosuch.ini.xml -o nosuch.out.xml
  NPROCS 2 EXIT 1 WORKDIR ${RUNS}
  STDOUT "Linkage = 1\n" STDERR "Error opening read file = \\./nosuch\\.ini\\.xml\n"
  NOT_STDOUT "Attempt to read gauge field")

# ---- A whole run on 1 and 4 processes ------------------------------------------
set(RUN_LINES "Initialize done\nLinkage = 1\nInlineMeasurements are: \n<InlineMeasurements>.*</InlineMeasurements>\n")
set(GAUGE_LINES "Attempt to read gauge field\nStarting up unit gauge \\(free\\) config\nGauge field successfully read: time= [0-9.e+-]+ secs\n")
foreach(np 1 4)
  veltra_add_run_test(veltra_unit_run_np${np}
    COMMAND ${VELTRA} -i ${IN}/unit_plaq_poly.ini.xml -o unit_np${np}.out.xml -l unit_np${np}.log.xml
    NPROCS ${np} WORKDIR ${RUNS}
    STDOUT "^${RUN_LINES}" "${GAUGE_LINES}There are 2 measurements \nDoing 2 measurements\n$"
    NOT_STDERR ".")
  set_tests_properties(veltra_unit_run_np${np} PROPERTIES FIXTURES_SETUP veltra_unit_np${np})
endforeach()

# Every block of the output, for the unit field: plaquettes, link and
# Polyakov loops 1, both measurements run once (frequencies 5 and 0) with
# update number 0, and no log file.
set(OBS /veltra/Observables)
set(UNIT_CHECKS
  --count "/veltra/*" 6
  --count "/veltra/Input/veltra/Param/InlineMeasurements/elem" 2
  --eq /veltra/Input/veltra/Cfg/cfg_type UNIT
  --eq /veltra/ProgramInfo/code_version/veltra veltra-0.1.0
  --eq /veltra/ProgramInfo/code_version/zam zam-0.1.0
  --count /veltra/ProgramInfo/run_date 1
  --eq /veltra/ProgramInfo/Setgeom/latt_size "4 4 4 8"
  --eq /veltra/ProgramInfo/Setgeom/total_volume 512
  --count "/veltra/RNG/Seed/elem" 4
  --eq "/veltra/RNG/Seed/elem[1]" 11 --eq "/veltra/RNG/Seed/elem[2]" 13
  --eq "/veltra/RNG/Seed/elem[3]" 0 --eq "/veltra/RNG/Seed/elem[4]" 0
  --eq /veltra/Config_info/file_xml/gauge/id 0
  --count /veltra/Config_info/gauge_xml/unit 1
  --eq ${OBS}/w_plaq 1 --eq ${OBS}/s_plaq 1 --eq ${OBS}/t_plaq 1
  --eq ${OBS}/plane_01_plaq 1 --eq ${OBS}/plane_02_plaq 1 --eq ${OBS}/plane_12_plaq 1
  --eq ${OBS}/plane_03_plaq 1 --eq ${OBS}/plane_13_plaq 1 --eq ${OBS}/plane_23_plaq 1
  --eq ${OBS}/link 1
  --count ${OBS}/pollp/elem 4
  --count "${OBS}/pollp/elem[re='1' and im='0']" 4
  --count /veltra/InlineObservables/elem 2
  --eq /veltra/InlineObservables/elem[1]/Plaquette/update_no 0
  --count "/veltra/InlineObservables/elem[1]/Plaquette/*" 11
  --eq /veltra/InlineObservables/elem[1]/Plaquette/w_plaq 1
  --eq /veltra/InlineObservables/elem[1]/Plaquette/plane_23_plaq 1
  --eq /veltra/InlineObservables/elem[1]/Plaquette/link 1
  --eq /veltra/InlineObservables/elem[2]/PolyakovLoop/update_no 0
  --count "/veltra/InlineObservables/elem[2]/PolyakovLoop/poly_loop/elem[re='1' and im='0']" 4)
foreach(np 1 4)
  veltra_add_xml_check(veltra_unit_output_np${np} veltra_unit_np${np}
    unit_np${np}.out.xml ${UNIT_CHECKS} --absent unit_np${np}.log.xml)
endforeach()
# The two outputs agree but for the date and the node-count dependent
# geometry.
veltra_add_xml_check(veltra_unit_output_np1_np4 "veltra_unit_np1;veltra_unit_np4"
  unit_np4.out.xml --eq /veltra/ProgramInfo/Setgeom/logical_size "1 1 1 4"
  --ignore /veltra/ProgramInfo/run_date
  --ignore /veltra/ProgramInfo/Setgeom/logical_size
  --ignore /veltra/ProgramInfo/Setgeom/subgrid_size
  --ignore /veltra/ProgramInfo/Setgeom/subgrid_volume
  --same unit_np1.out.xml)

# -cwd goes before the relative names of the input and output file (and of
# the log file, never made); without RNG the seed is 11 0 0 0; the geometry
# of 8^3 x 16 on 4 nodes; the data-parallel layer's -geom and its values are
# left to that layer.
set(CWD_DIR ${RUNS}/cwd_run)
file(MAKE_DIRECTORY ${CWD_DIR})
configure_file(${IN}/geometry.ini.xml ${CWD_DIR}/geometry.ini.xml COPYONLY)
veltra_add_run_test(veltra_cwd_run
  COMMAND ${VELTRA} -cwd ${CWD_DIR} -geom 1 1 1 4 -i geometry.ini.xml -o geometry.out.xml
  NPROCS 4
  WORKDIR ${RUNS} STDOUT "Doing 1 measurements\n")
set_tests_properties(veltra_cwd_run PROPERTIES FIXTURES_SETUP veltra_cwd)
veltra_add_xml_check(veltra_cwd_output veltra_cwd cwd_run/geometry.out.xml
  --eq /veltra/ProgramInfo/Setgeom/latt_size "8 8 8 16"
  --eq /veltra/ProgramInfo/Setgeom/logical_size "1 1 1 4"
  --eq /veltra/ProgramInfo/Setgeom/subgrid_size "8 8 8 4"
  --eq /veltra/ProgramInfo/Setgeom/total_volume 8192
  --eq /veltra/ProgramInfo/Setgeom/subgrid_volume 2048
  --count /veltra/Input/veltra/RNG 0
  --eq "/veltra/RNG/Seed/elem[1]" 11 --eq "/veltra/RNG/Seed/elem[2]" 0
  --eq "/veltra/RNG/Seed/elem[3]" 0 --eq "/veltra/RNG/Seed/elem[4]" 0
  --eq /veltra/InlineObservables/elem/Plaquette/t_plaq 1
  --absent geometry.out.xml --absent cwd_run/XMLLOG)

# An empty list: both count lines with 0, an empty InlineObservables.
veltra_add_run_test(veltra_empty_list
  COMMAND ${VELTRA} -i ${IN}/empty_list.ini.xml -o empty_list.out.xml NPROCS 2 WORKDIR ${RUNS}
  STDOUT "There are 0 measurements \nDoing 0 measurements\n")
set_tests_properties(veltra_empty_list PROPERTIES FIXTURES_SETUP veltra_empty)
veltra_add_xml_check(veltra_empty_list_output veltra_empty empty_list.out.xml
  --count /veltra/InlineObservables 1 --count "/veltra/InlineObservables/*" 0
  --eq /veltra/Observables/link 1)

# Entities declared in the input's DOCTYPE are replaced by their text, so the
# copy of the input in the output (which carries no DOCTYPE) parses.
veltra_add_run_test(veltra_dtd_entity
  COMMAND ${VELTRA} -i ${IN}/dtd_entity.ini.xml -o dtd_entity.out.xml NPROCS 2 WORKDIR ${RUNS}
  STDOUT "Doing 0 measurements\n" NOT_STDERR ".")
set_tests_properties(veltra_dtd_entity PROPERTIES FIXTURES_SETUP veltra_dtd)
veltra_add_xml_check(veltra_dtd_entity_output veltra_dtd dtd_entity.out.xml
  --eq /veltra/Input/veltra/Param/nrow "4 4 4 8"
  --eq /veltra/Input/veltra/Cfg/cfg_type UNIT
  --eq /veltra/ProgramInfo/Setgeom/latt_size "4 4 4 8")

# ---- Errors that end a run -------------------------------------------------------
# Each: input file, process count, then the expected standard error.
set(NOT_RUN "There are [0-9]+ measurements")
veltra_add_run_test(veltra_unknown_measurement
  COMMAND ${VELTRA} -i ${IN}/unknown_measurement.ini.xml -o err_meas.out.xml NPROCS 4 EXIT 1
  WORKDIR ${RUNS}
  STDERR "^Couldnt find key plaquette in the map: \nAvailable Keys are : \nPLAQUETTE\nPOLYAKOV_LOOP\nVELTRA: Caught Exception: Failed to match element 2 of array with query elem\\[3\\]\nQuery returned error: Factory error: unknown identifier: id = plaquette\n"
  NOT_STDOUT "${NOT_RUN}")
veltra_add_run_test(veltra_unknown_cfg_type
  COMMAND ${VELTRA} -i ${IN}/unknown_cfg_type.ini.xml -o err_cfg.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS}
  STDOUT "Allowed enum CfgType string-value pairs are: \n==================== \n  String: MILC, Int value of enum: 0\n  String: NERSC, Int value of enum: 1\n  String: TRELVO, Int value of enum: 2\n  String: YONT, Int value of enum: 3\n  String: YONTVORN, Int value of enum: 4\n  String: KYU, Int value of enum: 5\n  String: DISORDERED, Int value of enum: 6\n  String: UNIT, Int value of enum: 7\n  String: CPPACS, Int value of enum: 8\n  String: WEAK_FIELD, Int value of enum: 9\n  String: CLASSICAL_SF, Int value of enum: 10\n"
  STDERR "Error reading XML : No enum CfgType registered for string BOGUS while parsing XML Query cfg_type\n"
  NOT_STDOUT "Lattice initialized")
# A type whose start is not part of this build ends the run cleanly.
veltra_add_run_test(veltra_unbuilt_cfg_type
  COMMAND ${VELTRA} -i ${IN}/unbuilt_cfg_type.ini.xml -o err_unbuilt.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS} STDOUT "Attempt to read gauge field\n"
  STDERR "gaugeStartup: Configuration type is unsupported.\n"
  NOT_STDOUT "Gauge field successfully read")
veltra_add_run_test(veltra_short_seed
  COMMAND ${VELTRA} -i ${IN}/short_seed.ini.xml -o err_seed.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS}
  STDERR "Error reading XML : Seed RNG/Seed has 3 elem entries; a seed has exactly 4\n"
  NOT_STDOUT "Lattice initialized")
veltra_add_run_test(veltra_bad_nrow
  COMMAND ${VELTRA} -i ${IN}/bad_nrow.ini.xml -o err_nrow.out.xml NPROCS 1 EXIT 1
  WORKDIR ${RUNS} STDERR "Error reading XML : nrow has 3 extents; the lattice needs 4\n")
veltra_add_run_test(veltra_missing_cfg
  COMMAND ${VELTRA} -i ${IN}/missing_cfg.ini.xml -o err_nocfg.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS}
  STDERR "Error reading XML : XPath Query: Cfg did not return unique node. nodes returned = 0\n")
# An external entity is never loaded: the element that refers to one holds
# no text, and nothing of the file it names reaches the output.
set(ENT_DIR ${RUNS}/entities)
file(MAKE_DIRECTORY ${ENT_DIR})
configure_file(${IN}/external_entity.ini.xml ${ENT_DIR}/external_entity.ini.xml COPYONLY)
configure_file(${IN}/empty_list.ini.xml ${ENT_DIR}/empty_list.ini.xml COPYONLY)
veltra_add_run_test(veltra_external_entity
  COMMAND ${VELTRA} -i external_entity.ini.xml -o external_entity.out.xml NPROCS 1
  WORKDIR ${ENT_DIR} STDOUT "Doing 0 measurements\n")
set_tests_properties(veltra_external_entity PROPERTIES FIXTURES_SETUP veltra_ext_entity)
veltra_add_xml_check(veltra_external_entity_output veltra_ext_entity
  entities/external_entity.out.xml
  --count "/veltra/Input/veltra/Cfg/cfg_file[.='']" 1 --count "//cfg_file//*" 0
  --count "//Input//nrow" 1)
# An output file that is the input file (by name or as the same file under
# another name) is refused before it is opened, so the input is kept.
set(SELF_DIR ${RUNS}/self_output)
file(MAKE_DIRECTORY ${SELF_DIR})
configure_file(${IN}/empty_list.ini.xml ${SELF_DIR}/self.ini.xml COPYONLY)
foreach(out self.ini.xml ../self_output/self.ini.xml)
  string(MAKE_C_IDENTIFIER "${out}" tag)
  veltra_add_run_test(veltra_output_is_input_${tag}
    COMMAND ${VELTRA} -i self.ini.xml -o ${out} NPROCS 2 EXIT 1 WORKDIR ${SELF_DIR}
    STDERR "Error: output file [^\n]*self\\.ini\\.xml is the input file\n"
    NOT_STDOUT "Attempt to read gauge field")
  set_tests_properties(veltra_output_is_input_${tag} PROPERTIES FIXTURES_SETUP veltra_self_${tag})
  veltra_add_xml_check(veltra_output_is_input_${tag}_kept veltra_self_${tag}
    self_output/self.ini.xml --eq /veltra/Param/nrow "4 4 4 8" --count /veltra/Input 0)
endforeach()
# A bad version in the second entry: the first is created, none runs.
veltra_add_run_test(veltra_bad_version
  COMMAND ${VELTRA} -i ${IN}/bad_version.ini.xml -o err_version.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS} STDERR "^InlinePlaquetteParams::Param_t: 3 unsupported.\n"
  NOT_STDOUT "${NOT_RUN}")
veltra_add_run_test(veltra_plaquette_unknown_id
  COMMAND ${VELTRA} -i ${IN}/plaquette_unknown_id.ini.xml -o err_pid.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS}
  STDERR "^PLAQUETTE: map call failed: NamedObjectMap::get : unknown id = nosuch\n")
veltra_add_run_test(veltra_plaquette_unknown_state
  COMMAND ${VELTRA} -i ${IN}/plaquette_unknown_state.ini.xml -o err_state.out.xml NPROCS 2
  EXIT 1 WORKDIR ${RUNS}
  STDERR "^Couldnt find key NO_SUCH_GAUGE_STATE in the map: \nAvailable Keys are : \nPERIODIC_GAUGE_STATE\nSIMPLE_GAUGE_STATE\nSTOUT_GAUGE_STATE\nPLAQUETTE: map call failed: Factory error: unknown identifier: id = NO_SUCH_GAUGE_STATE\n")
veltra_add_run_test(veltra_polyakov_unknown_id
  COMMAND ${VELTRA} -i ${IN}/polyakov_unknown_id.ini.xml -o err_polyid.out.xml NPROCS 2 EXIT 1
  WORKDIR ${RUNS}
  STDERR "^VELTRA: Caught Exception: NamedObjectMap::get : unknown id = nosuch\n")
