# Fails when a file of core/ (core/startup/ aside, which creates every subsystem) or of ui/ under
# SCAN_ROOT includes a header of a subsystem above them. The base layers reach those only through
# the small interfaces they declare and the subsystems fill (the popup table, the scene's bars, ...);
# data/, profile/ and platform/ headers they may include.
#   cmake -DSCAN_ROOT=<repository> -P check_base_layer_includes.cmake
if(NOT SCAN_ROOT)
  message(FATAL_ERROR "SCAN_ROOT is required")
endif()

set(above board modes village menus kingdom challenges notifications shop almanac online quests)
list(JOIN above "|" alternatives)

set(sources "")
foreach(layer core ui)
  file(GLOB_RECURSE layer_sources ${SCAN_ROOT}/${layer}/*.h ${SCAN_ROOT}/${layer}/*.hpp ${SCAN_ROOT}/${layer}/*.cpp
       ${SCAN_ROOT}/${layer}/*.inl)
  list(APPEND sources ${layer_sources})
endforeach()
list(FILTER sources EXCLUDE REGEX "^${SCAN_ROOT}/core/startup/")

include(${CMAKE_CURRENT_LIST_DIR}/include_scan.cmake)
report_includes(${SCAN_ROOT} "${alternatives}" "a header of @folder@/" found ${sources})
if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) of subsystems above the base layers under ${SCAN_ROOT}")
endif()
list(LENGTH sources count)
message("${count} files of core/ and ui/ include none of: ${above}")
