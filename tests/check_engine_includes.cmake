# Fails when a file under SCAN_DIR includes a header of a game folder: any top-level folder of
# SOURCE_DIR other than engine/ (and the build, test and tool folders). The engine layer stands
# below the game and must build without it.
#   cmake -DSOURCE_DIR=<repository> -DSCAN_DIR=<repository>/engine -P check_engine_includes.cmake
if(NOT SOURCE_DIR OR NOT SCAN_DIR)
  message(FATAL_ERROR "SOURCE_DIR and SCAN_DIR are required")
endif()

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(game_folders "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(engine|build|tests|bench|scripts|assets|cmake|\\..*)$")
    list(APPEND game_folders ${entry})
  endif()
endforeach()
list(JOIN game_folders "|" alternatives)

file(GLOB_RECURSE sources ${SCAN_DIR}/*.h ${SCAN_DIR}/*.hpp ${SCAN_DIR}/*.cpp ${SCAN_DIR}/*.cc ${SCAN_DIR}/*.inl)
include(${CMAKE_CURRENT_LIST_DIR}/include_scan.cmake)
report_includes(${SOURCE_DIR} "${alternatives}" "a game header" found ${sources})
if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) of game headers under ${SCAN_DIR}")
endif()
list(LENGTH sources count)
message("${count} files under ${SCAN_DIR} include no game header (game folders: ${game_folders})")
