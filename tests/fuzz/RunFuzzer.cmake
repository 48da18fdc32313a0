# Runs one fuzzer for SECONDS on its seed corpus (read only) and a working corpus, and
# prints its speed. Fails when the fuzzer finds a crash, a leak, a hang or undefined
# behaviour; the input that did it is written into WORK.
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK} ${SEEDS}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${out}")
string(REGEX MATCH "stat::average_exec_per_sec: *[0-9]+" speed "${out}")
message(STATUS "${FUZZER}: ${runs}, ${speed}, ${SECONDS} s")
if(NOT status EQUAL 0)
  string(LENGTH "${out}" length)
  math(EXPR start "${length} - 8000")
  if(start LESS 0)
    set(start 0)
  endif()
  string(SUBSTRING "${out}" ${start} -1 tail)
  message(FATAL_ERROR "${tail}\nthe fuzzer failed (status ${status}); the input is in ${WORK}")
endif()
