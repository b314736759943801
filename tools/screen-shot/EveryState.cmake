# Renders every state screen-shot --list names at pixel ratios 1 and 2, with its widget tree;
# fails on the first state that does not draw. Each drawing runs through LAUNCHER when one is given
# (the sanitized build's, which retries a run that only LeakSanitizer's own tracer failed). Also checks that the banner and the menu are listed,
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
    execute_process(COMMAND ${LAUNCHER} ${TOOL} ${state} --size 720x520 --dpr ${dpr} --out ${OUT}/${state}-${dpr}.png
                            --tree ${OUT}/${state}.txt
                    RESULT_VARIABLE status OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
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

# A seeded settings folder drives the state: a hidden pack stored there shows in the menu.
file(MAKE_DIRECTORY ${OUT}/seeded/nimbrelune)
file(WRITE ${OUT}/seeded/nimbrelune/defaults.json "{\"nimbrelune_hidden_packs\": {\"array\": [{\"int\": 0}, {\"int\": 2}]}}")
foreach(case "seeded;Show Hidden Packs (2)" "unseeded;Show Hidden Packs")
  list(POP_FRONT case folder)
  set(config)
  if(folder STREQUAL "seeded")
    set(config --config ${OUT}/seeded)
  endif()
  execute_process(COMMAND ${TOOL} statusMenu@wallpaper ${config} --tree ${OUT}/${folder}.txt RESULT_VARIABLE status
                  ERROR_QUIET)
  file(READ ${OUT}/${folder}.txt tree)
  string(FIND "${tree}" "${case}" at)
  if(NOT status EQUAL 0 OR (folder STREQUAL "seeded" AND at EQUAL -1) OR (folder STREQUAL "unseeded" AND NOT at EQUAL -1))
    message(FATAL_ERROR "statusMenu@wallpaper ${folder} (${status}) does not follow its settings folder:\n${tree}")
  endif()
endforeach()

# At the studio's default size (880 x 600) these screens fit their texts (the tree is in logical
# pixels, the same at both pixel ratios): the screen needs no more room, and the tree marks no text "cut" but those of truncating labels (an
# event chip in a month cell), which show their whole text as a tooltip.
foreach(state planner@default planner@calendar planner@noAccess planner.calendar@month studio.generator@binaural
              studio.generator@isochronic studio.generator@producer studio.generator@library studio.generator@exporting
              studio.quickKeys@capturing studio.notesSheet@sceneStudio app.quitGuard@both)
  execute_process(COMMAND ${LAUNCHER} ${TOOL} ${state} --size 880x600 --tree ${OUT}/${state}-880.txt
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  file(READ ${OUT}/${state}-880.txt tree)
  string(REGEX REPLACE "[^\n]*TruncatingLabel [^\n]*\n" "" tree "${tree}")
  string(REGEX MATCHALL "[^\n]* cut\n" cut "${tree}")
  string(FIND "${errors}" "needs at least" cramped)
  if(NOT status EQUAL 0 OR cut OR NOT cramped EQUAL -1)
    message(FATAL_ERROR "${state} at 880x600 does not fit its texts (${status}):\n${cut}${errors}")
  endif()
endforeach()
