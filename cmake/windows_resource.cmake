# Writes the executable's resource script (icon and version information) and names it in `out_var`.
function(tulvex_configure_windows_resource source_root out_var)
    set(TULVEX_ICON_FILE ${source_root}/resources/favicon.ico)
    string(REPLACE "." "," TULVEX_VERSION_COMMAS "${TULVEX_VERSION}")
    set(output ${CMAKE_CURRENT_BINARY_DIR}/tulvex.rc)
    configure_file(${source_root}/resources/tulvex.rc.in ${output} @ONLY)
    set(${out_var} ${output} PARENT_SCOPE)
endfunction()
