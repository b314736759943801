# Renders every state screen-shot --list names at pixel ratios 1 and 2, with its widget tree;
# fails on the first state that does not draw. Also checks that the banner and the menu are listed,
# that a bad option is a usage error (2) and that an unknown screen fails (1) without writing.
execute_process(COMMAND ${TOOL} --list OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "screen-shot --list failed: ${status}")
endif()
foreach(expected banner@line banner@question statusMenu@default kit@controls studio.quickKeys@capturing)
  string(FIND "${listed}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "screen-shot --list does not name ${expected}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${OUT})
string(REPLACE "\n" ";" states "${listed}")
foreach(state ${states})
  foreach(dpr 1 2)
    execute_process(COMMAND ${TOOL} ${state} --size 720x520 --dpr ${dpr} --out ${OUT}/${state}-${dpr}.png
                            --tree ${OUT}/${state}.txt
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT EXISTS ${OUT}/${state}-${dpr}.png)
      message(FATAL_ERROR "${state} at ${dpr}x did not draw (${status}): ${errors}")
    endif()
  endforeach()
endforeach()

foreach(case "2;kit@cards;--dpr;3" "2;kit@cards;--size;0x10" "2;kit@cards;--now;yesterday" "1;nosuch@screen" "1;kit@nosuchstate")
  list(POP_FRONT case expected)
  execute_process(COMMAND ${TOOL} ${case} --out ${OUT}/refused.png RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL expected OR EXISTS ${OUT}/refused.png)
    message(FATAL_ERROR "screen-shot ${case} gave ${status}, not ${expected}, or wrote a file")
  endif()
endforeach()
