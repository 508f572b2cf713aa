# Plays host/playthrough.script seeded from a fresh writable folder under the text check, then checks
# the last save and the pictures it left (tests/host/PlaythroughResultTest.cpp). Any failed step or
# text-check finding fails the test.
# Arguments: HOST (the host program), CHECKS (the tests_host program), SOURCE_DIR, OUT; FRAME (optional,
# the device's frame WxH: the picture checks are laid out for the 4:3 default, so at another frame
# only the save is checked).
file(REMOVE_RECURSE ${OUT})
set(frame_args)
set(checks PlaythroughSave.*:PlaythroughPictures.*)
if(DEFINED FRAME AND NOT FRAME STREQUAL "")
  set(frame_args --frame ${FRAME})
  set(checks PlaythroughSave.*)
endif()
execute_process(COMMAND ${HOST} ${frame_args} --seconds 740 --seed 1 --script ${SOURCE_DIR}/host/playthrough.script
                        --out ${OUT} --writable ${OUT}/save --check-text
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the playthrough ended with status ${status} (a failed step or a text-check finding: the log above names it)")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SR2_PLAYTHROUGH_DIR=${OUT} ${CHECKS}
                        --gtest_filter=${checks}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the playthrough's save or pictures do not show every village finished")
endif()
