# nb_library(<name> [WIDGETS] [FILES stems...] [EXCEPT stems...] [DEPS targets...])
# One static library per source folder, named nb_<name>, built from every .cpp and .h in the folder
# (not its sub-folders: a views/ folder is a library of its own, nb_<folder>_views).
# Headers are included by folder: #include "platform/Defaults.h", #include "notes/views/NoteStyle.h".
#   FILES   a folder that holds several layers names each layer's files by stem (GpuContext: GpuContext.cpp
#           and GpuContext.h); EXCEPT takes the folder's files less those stems.
#   WIDGETS only a library that says so may use Qt Widgets (views, the UI kit, screens, the app); every
#           other library is built without them (see nb_widget_free).
function(nb_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "FILES;EXCEPT;DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FILES)
    set(sources)
    foreach(stem ${ARG_FILES})
      file(GLOB files ${dir}/${stem}.cpp ${dir}/${stem}.h)
      if(NOT files)
        message(FATAL_ERROR "nb_${name}: no ${stem}.cpp or ${stem}.h in ${dir}")
      endif()
      list(APPEND sources ${files})
    endforeach()
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(stem ${ARG_EXCEPT})
      list(FILTER sources EXCLUDE REGEX "/${stem}\\.(cpp|h)$")
    endforeach()
  endif()
  add_library(nb_${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  set_property(GLOBAL APPEND PROPERTY NB_LIBRARIES nb_${name})
  target_include_directories(nb_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(nb_${name} PUBLIC ${ARG_DEPS})
  if(ARG_WIDGETS)
    target_link_libraries(nb_${name} PUBLIC Qt6::Widgets)
  else()
    nb_widget_free(nb_${name})
  endif()
endfunction()

# nb_widget_free(<target>)
# The target is built without Qt Widgets. Not linking Qt6::Widgets leaves out its include folder, so
# <QWidget> is not found; the guard folder, searched before Qt's own, turns the header every Widgets
# header starts with into an error, so <QtWidgets/QWidget> (reachable through Qt's base folder) fails too.
# nb_check_widget_free() then confirms at configure time that no such target links Widgets indirectly.
function(nb_widget_free target)
  target_include_directories(${target} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/widget-free)
  set_property(GLOBAL APPEND PROPERTY NB_WIDGET_FREE_TARGETS ${target})
endfunction()

# The targets a target links, directly and through other targets (generator expressions read as
# their content).
function(nb_link_closure target out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links} ${interface})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      string(REGEX REPLACE "^\\$<[^:]*:(.*)>$" "\\1" link "${link}")
      if(link AND TARGET ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when a widget-free target links Qt Widgets through any of its dependencies.
function(nb_check_widget_free)
  get_property(targets GLOBAL PROPERTY NB_WIDGET_FREE_TARGETS)
  foreach(target ${targets})
    nb_link_closure(${target} closure)
    foreach(link ${closure})
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(link MATCHES "^Qt6?::.*Widgets$" OR (aliased AND aliased MATCHES "^Qt6?::.*Widgets$"))
        message(FATAL_ERROR "${target} is built without Qt Widgets but links ${link}; "
                            "widget code belongs in a views/ library")
      endif()
    endforeach()
  endforeach()
endfunction()

# The project headers a library may include: those of every nb_ library in its link closure.
function(nb_reachable_headers target out)
  nb_link_closure(${target} closure)
  set(headers)
  foreach(link ${closure})
    if(NOT link MATCHES "^nb_")
      continue()
    endif()
    get_target_property(sources ${link} SOURCES)
    get_target_property(dir ${link} SOURCE_DIR)
    foreach(source ${sources})
      if(source MATCHES "\\.h$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
        file(RELATIVE_PATH header ${CMAKE_SOURCE_DIR}/src ${source})
        list(APPEND headers ${header})
      endif()
    endforeach()
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# nb_check_includes(<target> [SOURCES files...])
# Before the target builds, its sources (or the files named) are read: an #include "folder/Header.h"
# of the source tree that no library of its link closure holds fails the build (cmake/CheckIncludes.cmake).
# Every library must include only downwards, though all of them see the whole src/ folder.
function(nb_check_includes target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(NOT sources)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(listed ${target} SOURCES)
    foreach(source ${listed})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      if(source MATCHES "^${CMAKE_SOURCE_DIR}/src/")
        list(APPEND sources ${source})
      endif()
    endforeach()
  endif()
  nb_reachable_headers(${target} headers)
  set(folder ${CMAKE_BINARY_DIR}/include-check)
  list(JOIN headers "\n" listed_headers)
  list(JOIN sources "\n" listed_sources)
  file(GENERATE OUTPUT ${folder}/${target}.allowed CONTENT "${listed_headers}\n")
  file(GENERATE OUTPUT ${folder}/${target}.sources CONTENT "${listed_sources}\n")
  set(stamp ${folder}/${target}.stamp)
  set(script ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTARGET=${target} -DROOT=${CMAKE_SOURCE_DIR}/src -DSOURCES=${folder}/${target}.sources
            -DALLOWED=${folder}/${target}.allowed -DSTAMP=${stamp} -P ${script}
    DEPENDS ${sources} ${folder}/${target}.allowed ${folder}/${target}.sources ${script}
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# Checks every library's includes against its link closure (called once every target is known).
function(nb_check_include_direction)
  get_property(targets GLOBAL PROPERTY NB_LIBRARIES)
  foreach(target ${targets})
    nb_check_includes(${target})
  endforeach()
endfunction()

# nb_tests(<name> [LABEL label] [FOLDERS folders...] [DEPS targets...])
# One GoogleTest executable per folder, test_<name>, every test labelled with the source folder's name
# (LABEL, for a sub-folder such as notes/views; the name otherwise). FOLDERS: sub-folders whose tests
# belong to the same executable (the tests of a folder's libraries, one sub-folder each).
function(nb_tests name)
  cmake_parse_arguments(ARG "" "LABEL" "FOLDERS;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${name})
  endif()
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(folder ${ARG_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE nb_test_support ${ARG_DEPS} GTest::gtest)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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
