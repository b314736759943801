# nb_library(<folder> [DEPS targets...])
# One static library per source folder, named nb_<folder>, built from every .cpp in the folder.
# Headers are included by folder: #include "platform/Defaults.h".
function(nb_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(nb_${folder} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(nb_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(nb_${folder} PUBLIC ${ARG_DEPS})
endfunction()

# nb_tests(<folder> [DEPS targets...])
# One GoogleTest executable per folder, test_<folder>, every test labelled with the folder's name.
function(nb_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE nb_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# NB_SANITIZE: build everything with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer.
# Any finding stops the process with an error, so a test that triggers one fails.
option(NB_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined LINKER:--export-dynamic-symbol=dlclose)
  add_library(nb_keep_libraries_loaded OBJECT ${CMAKE_CURRENT_LIST_DIR}/KeepLibrariesLoaded.cpp)
  link_libraries(nb_keep_libraries_loaded)
  # Tests (and their discovery) run through a launcher that retries only LeakSanitizer's own crash.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-sanitized-test.sh)
endif()
