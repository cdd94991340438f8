# The Windows-only units, listed once for the application and for their own cross-compiled test:
# those the launcher needs too (in tulvex_platform_base), and the rest.
set(TULVEX_WIN32_BASE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/module_paths.cpp ${CMAKE_CURRENT_LIST_DIR}/module_paths.h)
set(TULVEX_WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/child_handles.cpp ${CMAKE_CURRENT_LIST_DIR}/child_handles.h
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp ${CMAKE_CURRENT_LIST_DIR}/command_line.h
    ${CMAKE_CURRENT_LIST_DIR}/crt_descriptors.cpp ${CMAKE_CURRENT_LIST_DIR}/crt_descriptors.h
    ${CMAKE_CURRENT_LIST_DIR}/environment.cpp ${CMAKE_CURRENT_LIST_DIR}/environment.h
    ${CMAKE_CURRENT_LIST_DIR}/hidden_child.cpp ${CMAKE_CURRENT_LIST_DIR}/hidden_child.h
    ${CMAKE_CURRENT_LIST_DIR}/process_job.cpp ${CMAKE_CURRENT_LIST_DIR}/process_job.h
    ${CMAKE_CURRENT_LIST_DIR}/registry_values.cpp ${CMAKE_CURRENT_LIST_DIR}/registry_values.h
    ${CMAKE_CURRENT_LIST_DIR}/shell_verbs.cpp ${CMAKE_CURRENT_LIST_DIR}/shell_verbs.h)
