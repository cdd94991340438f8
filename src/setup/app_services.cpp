/*
 * Gives the browser list, template path and letters path their shipped sources where the caller
 * set none, so a function passed in beforehand stays.
 */
#include "setup/app_services.h"

#include "common/constants.h"
#include "common/resource_path.h"
#include "render/browser_discovery.h"

namespace tulvex {

void AppServices::fill_defaults()
{
    if (!browsers)
        browsers = render::get_available_system_browsers;
    if (!template_path)
        template_path = [] { return resource_path(TEMPLATE_FILE); };
    if (!letters_path)
        letters_path = [] { return resource_path(QStringLiteral("letters")); };
}

}  // namespace tulvex
