# lumadesk_add_test(NAME name SOURCES files... LIBS libs... [XVFB] [SIM] [TIMEOUT s])
# One QtTest executable registered with CTest. Every test runs with its own HOME and XDG folders under
# the build tree (never the real home), made anew for each run and its own while it runs, and with the
# build's client.conf. Other tests run on Qt's offscreen
# platform; XVFB tests use the X display of scripts/with-display (scripts/test runs through it). SIM tests
# run the simulated service (tests/support/SimService.h), which is built before them.
function(lumadesk_add_test)
  cmake_parse_arguments(T "XVFB;SIM" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  set(home ${CMAKE_BINARY_DIR}/testhome/${T_NAME})
  lumadesk_add_test_in_home(${T_NAME} ${home} $<TARGET_FILE:${T_NAME}>)
  set(env
    "HOME=${home}"
    "XDG_DATA_HOME=${home}/.local/share"
    "XDG_CACHE_HOME=${home}/.cache"
    "XDG_CONFIG_HOME=${home}/.config"
    "XDG_RUNTIME_DIR=${home}/runtime"
    "LUMADESK_CONFIG=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/client.conf")
  if(T_XVFB)
    list(APPEND env "QT_QPA_PLATFORM=xcb")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_SIM)
    add_dependencies(${T_NAME} lumadesk-sim-service)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(LUMADESK_SANITIZE_ADDRESS)
    # Instrumented programs run about three times as long (tst_datafolder_e2e, whose rows each start the client
    # program: 211 s against 69 s at load 20, 916 s against 258 s at load 45); a suite's bound, and its watchdog
    # below, follow.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  if(T_TIMEOUT GREATER 300)
    # Qt 6.4's watchdog (5 minutes) can miss the short gap between two rows of a function on a busy machine and
    # then times them together. In a long suite the rows' own deadlines report a hang; the watchdog is the last
    # bound, a minute short of the suite's so that its stack trace is printed.
    math(EXPR watchdog_ms "(${T_TIMEOUT} - 60) * 1000")
    list(APPEND env "QTEST_FUNCTION_TIMEOUT=${watchdog_ms}")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(T_XVFB)
    # One display for all: windows of concurrent tests would take each other's focus and places.
    set_tests_properties(${T_NAME} PROPERTIES LABELS xvfb RESOURCE_LOCK x_display)
  endif()
endfunction()

# lumadesk_add_test_in_home(name home program): registers a run of the program in a fresh home of its own
# (tests/support/in-own-home): a second run of the same test from this tree waits until the first has ended.
function(lumadesk_add_test_in_home name home program)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/in-own-home ${home} ${program})
endfunction()

# Adds every child folder of the current source folder that has a CMakeLists.txt.
macro(lumadesk_add_test_subdirs)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_dir ${_children})
    if(IS_DIRECTORY ${_dir} AND EXISTS ${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endmacro()

# lumadesk_sanitize(target): builds a test with AddressSanitizer and UndefinedBehaviorSanitizer, so that it
# catches memory errors of the code under test in the normal build. Give the test the sources it checks
# (they are compiled again, instrumented); where it also links the shared library that holds them
# uninstrumented, the program's definitions take the place of the library's (tests/fuzz/CMakeLists.txt).
# Leaks are not looked for: the Qt libraries keep allocations until exit on purpose.
function(lumadesk_sanitize target)
  if(LUMADESK_SANITIZE_THREAD)
    return()  # ThreadSanitizer cannot be combined with AddressSanitizer
  endif()
  set(flags ${LUMADESK_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(${target} PRIVATE ${flags})
  target_link_options(${target} PRIVATE ${flags})
  set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=0" "UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# lumadesk_keep_freed_memory_out(<test> ...): for tests that bound how much resident memory a step may take.
# AddressSanitizer's quarantine keeps every freed block resident (up to 256 MB), so a reply read in many small
# freed buffers would look like a reply kept whole; in the sanitizer build these tests run without it.
function(lumadesk_keep_freed_memory_out)
  if(LUMADESK_SANITIZE_ADDRESS)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0")
  endif()
endfunction()
