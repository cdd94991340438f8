# What the program says about itself: the version (from version.cmake) and the vendor's contact
# details for the About window. Whoever ships the program sets the vendor values at configure time,
# e.g. cmake -DTULVEX_VENDOR_NAME="Shri Ram CSC" ..., without editing any source.
set(TULVEX_VENDOR_NAME "Your Vendor Name" CACHE STRING "Developer / vendor name shown in the About window")
set(TULVEX_VENDOR_BRAND "Morvane / Quorlith Automations" CACHE STRING "Brand or organisation shown in the About window")
set(TULVEX_VENDOR_WEBSITE_URL "https://www.example.com/tulvex" CACHE STRING "Website the About window opens")
set(TULVEX_VENDOR_WEBSITE_NAME "www.example.com" CACHE STRING "Website name on the About window's button")
set(TULVEX_VENDOR_PHONE "+91 99999 00000" CACHE STRING "Helpline number")
set(TULVEX_VENDOR_WHATSAPP_URL "https://wa.me/919999900000" CACHE STRING "Chat link the About window opens")
set(TULVEX_VENDOR_EMAIL "support@example.com" CACHE STRING "Support e-mail address")
set(TULVEX_VENDOR_LOCATION "Service Centre Address, District, Uttar Pradesh" CACHE STRING "Centre / location line")

# Writes build_info.h into `output_dir`, each value as a C++ string literal.
function(tulvex_write_build_info output_dir)
    foreach(name VENDOR_NAME VENDOR_BRAND VENDOR_WEBSITE_URL VENDOR_WEBSITE_NAME VENDOR_PHONE VENDOR_WHATSAPP_URL
                 VENDOR_EMAIL VENDOR_LOCATION)
        set(value "${TULVEX_${name}}")
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(REPLACE "\n" "\\n" value "${value}")
        set(TULVEX_${name}_LITERAL "\"${value}\"")
    endforeach()
    string(REGEX MATCH "^[0-9]+\\.[0-9]+" TULVEX_SHORT_VERSION "${TULVEX_VERSION}")
    configure_file(${PROJECT_SOURCE_DIR}/src/common/build_info.h.in ${output_dir}/common/build_info.h @ONLY)
endfunction()
