# Run after every link of lumadesk-sim-service (cmake -P, with READELF, PROGRAM and LIBRARY set): checks that the
# program's httplib::detail::keep_alive (HttplibKeepAlive.cpp) is the one cpp-httplib runs. That holds only when
# the program exports its definition and the library calls the function through the dynamic linker (a relocation
# of the library names it). Otherwise the definition links but replaces nothing, and every idle kept-alive
# connection busy-waits again; the build fails instead.
foreach(variable READELF PROGRAM LIBRARY)
  if(NOT ${variable})
    message(FATAL_ERROR "CheckKeepAliveReplaced.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${READELF} --wide --demangle --dyn-syms ${PROGRAM}
                OUTPUT_VARIABLE program_symbols RESULT_VARIABLE program_result)
execute_process(COMMAND ${READELF} --wide --demangle --relocs ${LIBRARY}
                OUTPUT_VARIABLE library_relocations RESULT_VARIABLE library_result)
if(NOT program_result EQUAL 0 OR NOT library_result EQUAL 0)
  message(FATAL_ERROR "CheckKeepAliveReplaced.cmake: ${READELF} could not read ${PROGRAM} or ${LIBRARY}")
endif()

# The program's own definitions (a section index, not UND) of httplib::detail::keep_alive, by signature.
string(REGEX MATCHALL "FUNC +GLOBAL +DEFAULT +[0-9]+ +httplib::detail::keep_alive\\([^)\n]*\\)"
       defined "${program_symbols}")
if(NOT defined)
  message(FATAL_ERROR
          "${PROGRAM} does not export its httplib::detail::keep_alive: cpp-httplib's calls would not reach it "
          "(see sim/service/HttplibKeepAlive.cpp)")
endif()
foreach(definition ${defined})
  string(REGEX REPLACE "^.*(httplib::detail::keep_alive\\([^)]*\\))$" "\\1" signature "${definition}")
  string(FIND "${library_relocations}" " ${signature}" position)
  if(position EQUAL -1)
    message(FATAL_ERROR
            "${LIBRARY} does not call ${signature} through the dynamic linker: the program's replacement "
            "(sim/service/HttplibKeepAlive.cpp) would replace nothing, and idle kept-alive connections would "
            "busy-wait again")
  endif()
endforeach()
