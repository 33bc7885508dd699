# Runs `tq5 run SCRIPT` against a demo database that it creates afresh in WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{TQ5_DB} ${WORK}/demo.fdb)
execute_process(COMMAND ${TQ5} run ${SCRIPT} WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${WORK})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tq5 run ${SCRIPT} exited with ${rc}")
endif()
