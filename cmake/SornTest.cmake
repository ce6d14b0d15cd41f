# sorn_add_test: builds and registers test programs, the same way in every folder.
#
#   sorn_add_test(SOURCES <file>... [NAME <name>] [QT]
#                 [LIBRARIES <target>...] [DEFINITIONS <NAME=value>...] [DEPENDS <target>...]
#                 [ENVIRONMENT <VAR=value>...] [TIMEOUT <seconds>])
#
# Without NAME every source is a test program of its own, named after its file (tests/parser_test.cpp gives
# parser_test), so a folder registers all its tests with
#   file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
#   sorn_add_test(SOURCES ${tests} LIBRARIES ...)
# With NAME the sources together make one program.
#
# A test program links sorn_warnings and LIBRARIES. By default it is a GoogleTest program: it links gtest_main and
# each of its tests is registered with ctest on its own. With QT it is a Qt Test program: it links Qt6::Test, runs
# moc on its sources, is registered as one test and runs on the offscreen platform. DEFINITIONS are compile
# definitions, DEPENDS targets built before it (such as a program the test runs), ENVIRONMENT and TIMEOUT apply
# to its ctest entries.
function(sorn_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "QT" "NAME;TIMEOUT"
    "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;ENVIRONMENT")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sorn_add_test: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "sorn_add_test: no SOURCES")
  endif()

  if(ARG_NAME)
    set(programs ${ARG_NAME})
  else()
    set(programs)
    foreach(source IN LISTS ARG_SOURCES)
      get_filename_component(program ${source} NAME_WE)
      list(APPEND programs ${program})
    endforeach()
  endif()

  set(environment ${ARG_ENVIRONMENT})
  if(ARG_QT)
    list(APPEND environment QT_QPA_PLATFORM=offscreen)
  endif()

  set(index 0)
  foreach(program IN LISTS programs)
    if(ARG_NAME)
      set(sources ${ARG_SOURCES})
    else()
      list(GET ARG_SOURCES ${index} sources)
      math(EXPR index "${index} + 1")
    endif()

    add_executable(${program} ${sources})
    target_link_libraries(${program} PRIVATE ${ARG_LIBRARIES} sorn_warnings)
    if(ARG_DEFINITIONS)
      target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
    endif()
    if(ARG_DEPENDS)
      add_dependencies(${program} ${ARG_DEPENDS})
    endif()

    if(ARG_QT)
      set_target_properties(${program} PROPERTIES AUTOMOC ON)
      target_link_libraries(${program} PRIVATE Qt6::Test)
      add_test(NAME ${program} COMMAND ${program})
      set_tests_properties(${program} PROPERTIES ENVIRONMENT "${environment}")
      if(ARG_TIMEOUT)
        set_tests_properties(${program} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
      endif()
    else()
      target_link_libraries(${program} PRIVATE GTest::gtest_main)
      set(properties)
      if(environment)
        list(APPEND properties ENVIRONMENT "${environment}")
      endif()
      if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
      endif()
      if(properties)
        gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
      else()
        gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60)
      endif()
    endif()
  endforeach()
endfunction()
