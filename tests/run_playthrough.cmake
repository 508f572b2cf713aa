# Plays host/playthrough.script seeded from a fresh writable folder, then checks the last save and
# the pictures it left (tests/host/PlaythroughResultTest.cpp). Any failed step fails the test.
# Arguments: HOST (the host program), CHECKS (the tests_host program), SOURCE_DIR, OUT.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${HOST} --seconds 740 --seed 1 --script ${SOURCE_DIR}/host/playthrough.script
                        --out ${OUT} --writable ${OUT}/save
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the playthrough ended with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SR2_PLAYTHROUGH_DIR=${OUT} ${CHECKS}
                        --gtest_filter=PlaythroughSave.*:PlaythroughPictures.*
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the playthrough's save or pictures do not show every village finished")
endif()
