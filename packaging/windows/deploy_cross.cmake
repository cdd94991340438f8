# The libraries and Qt plugins beside the cross-built program, as windeployqt would place them.

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# PNG is built into Qt itself; JPEG signatures and the icon need these.
install(FILES $<TARGET_FILE:Qt6::QJpegPlugin> $<TARGET_FILE:Qt6::QICOPlugin> DESTINATION imageformats)

# libjpeg-turbo's two libraries, from where the JPEG package was found.
get_filename_component(jpeg_lib_dir "${JPEG_LIBRARY_RELEASE}" DIRECTORY)
if(NOT jpeg_lib_dir)
    get_filename_component(jpeg_lib_dir "${JPEG_LIBRARY}" DIRECTORY)
endif()
foreach(dll libjpeg-62.dll libturbojpeg.dll)
    find_file(TULVEX_DLL_${dll} ${dll} HINTS ${jpeg_lib_dir}/../bin NO_CACHE REQUIRED)
    install(FILES ${TULVEX_DLL_${dll}} DESTINATION .)
endforeach()

# The compiler's runtime, which the program and Qt both use.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_dll}")
        find_file(runtime_dll ${dll} PATHS /usr/${TOOLCHAIN_PREFIX}/lib NO_CACHE NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    endif()
    install(FILES ${runtime_dll} DESTINATION .)
endforeach()

# With `cmake --install --strip` and in the installer (CPACK_STRIP_FILES), every library and
# program in the folder loses its symbols, the copied ones too, which install(TARGETS) does not
# touch (the compiler's runtime alone carries 20 MB of them). The build folder and the toolchain
# keep the unstripped files for crash analysis.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
        foreach(binary IN LISTS binaries)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")
