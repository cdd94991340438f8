/*
 * Finds the newest usable image in a folder in two stages: it lists the regular files once, then
 * goes through that list once per suffix, keeping the latest modification time. File system errors
 * are taken as error codes, so a missing folder or a vanished file leads to no result or a skipped
 * entry. No state is kept between calls.
 */
#include "signature/latest_image.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/conventions.h"
#include "platform/system_paths.h"

namespace tulvex::signature {

namespace {

namespace fs = std::filesystem;

bool ends_with(const std::string& name, const std::string& suffix, bool ignore_case)
{
    // A name that is nothing but the suffix does not match, and the subtraction below cannot wrap
    // around.
    if (name.size() <= suffix.size())
        return false;
    const std::string tail = name.substr(name.size() - suffix.size());
    if (!ignore_case)
        return tail == suffix;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which bytes above 127
        // become where char is signed.
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    }
    return true;
}

// Files the program itself writes that are never a customer's signature: a generation's page and
// screenshot (left in this folder by earlier versions) and the settings window's test scans.
bool not_a_signature(const std::string& name)
{
    for (const char* prefix : {"raw_decl_", "temp_decl_", "test_scan_"}) {
        // Searching backwards from position 0 tests the start of the name only; the comparison is
        // case-sensitive.
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

std::optional<QString> latest_sign_image(const QString& folder)
{
    const bool ignore_case = platform::file_names_ignore_case();
    static const char* const kPatterns[] = {".jpg", ".jpeg", ".png", ".JPG", ".JPEG", ".PNG"};

    std::error_code ec;
    const fs::path dir = platform::to_fs_path(folder);
    if (folder.isEmpty() || !fs::exists(dir, ec))
        return std::nullopt;

    std::vector<fs::path> listing;
    // An error while reading the folder ends the loop, and the entries gathered so far are still
    // used.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        // Has its own error code, so one entry whose type cannot be read is skipped without ending
        // the loop.
        if (it->is_regular_file(type_ec))
            listing.push_back(it->path());
    }

    std::optional<QString> newest;
    fs::file_time_type newest_time;
    for (const char* suffix : kPatterns) {
        for (const fs::path& path : listing) {
            const std::string name = path.filename().string();
            if (name.empty() || name.front() == '.' || !ends_with(name, suffix, ignore_case) ||
                not_a_signature(name))
                continue;
            std::error_code time_ec;
            const fs::file_time_type time = fs::last_write_time(path, time_ec);
            if (time_ec)
                continue;  // removed since the listing
            // The strict comparison keeps the first of equal times. Where case is ignored, "a.jpg"
            // comes up again in the ".JPG" pass with the same time and changes nothing.
            if (!newest || time > newest_time) {
                newest = platform::from_fs_path(path);
                newest_time = time;
            }
        }
    }
    return newest;
}

}  // namespace tulvex::signature
