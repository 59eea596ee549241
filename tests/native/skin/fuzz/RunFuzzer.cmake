# cmake -DFUZZER=PROGRAM -DSCRATCH=DIR -DCORPUS=DIR -DSECONDS=N -P RunFuzzer.cmake
# One bounded fuzz run: libFuzzer writes new inputs into the first folder it is given, so
# that is an emptied scratch folder and the committed corpus is only read.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${SCRATCH}-
          ${SCRATCH} ${CORPUS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the failing input is saved beside ${SCRATCH}")
endif()
