# `cmake --install build --prefix <p>` lays the client out as Linux desktop programs with private modules do:
#   <p>/lib/NimboLumadeskIntl/   the program, the client's shared libraries (found through the RUNPATH
#                                $ORIGIN of the program and of each library), the modules of the embedded
#                                browser, the media libraries, SDL and libcrypto, the OpenGL renderer probe,
#                                and client.conf, which the program finds beside itself (core/ClientConfig,
#                                platform/module/ModuleLoader, camerasession/render/RendererProbe)
#   <p>/bin/NimboLumadeskIntl    a link to the program
#   <p>/share/applications/nimbo-lumadesk.desktop and the icon in <p>/share/icons/hicolor/
# The simulators, tests and benchmarks are not installed.
set(lumadesk_app_dir lib/NimboLumadeskIntl)
install(TARGETS NimboLumadeskIntl lumadesk-renderer-probe RUNTIME DESTINATION ${lumadesk_app_dir})
install(TARGETS lumadesk_webengine lumadesk_media lumadesk_sdl lumadesk_crypto LIBRARY DESTINATION ${lumadesk_app_dir})

# The shared libraries of the library folders (and of their subfolders), whichever the program loads.
function(lumadesk_install_libraries dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      install(TARGETS ${target} LIBRARY DESTINATION ${lumadesk_app_dir})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    lumadesk_install_libraries(${subdir})
  endforeach()
endfunction()
foreach(dir ${lumadesk_library_dirs})
  lumadesk_install_libraries(${CMAKE_SOURCE_DIR}/${dir})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/client.conf DESTINATION ${lumadesk_app_dir})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/linux/hicolor DESTINATION share/icons)

# The link and the desktop entry name the program under the prefix given at install time, which is known
# only then.
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${root}/bin")
  file(CREATE_LINK "../lib/NimboLumadeskIntl/NimboLumadeskIntl" "${root}/bin/NimboLumadeskIntl" SYMBOLIC)
  message(STATUS "Installing: ${root}/bin/NimboLumadeskIntl")
  # Exec quotes the path; inside the quotes \ " ` $ take a backslash, every backslash is doubled again by
  # the entry's string escaping, and % is doubled (field codes).
  set(exec "${CMAKE_INSTALL_PREFIX}/bin/NimboLumadeskIntl")
  string(REGEX REPLACE "([\\\"`$])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  set(exec "\"${exec}\"")
]])
install(CODE "set(lumadesk_desktop_in \"${CMAKE_SOURCE_DIR}/Resources/linux/nimbo-lumadesk.desktop.in\")")
install(CODE [[
  configure_file("${lumadesk_desktop_in}" "${root}/share/applications/nimbo-lumadesk.desktop" @ONLY)
  message(STATUS "Installing: ${root}/share/applications/nimbo-lumadesk.desktop")
]])
