// The Windows-only units against the real system calls: on Windows, or under Wine in CI.
// Registry keys written here go to a fresh Wine prefix in CI and are removed again.

#include <windows.h>  // first: the other system headers need its definitions

#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/crt_descriptors.h"
#include "platform/win32/environment.h"
#include "platform/win32/hidden_child.h"
#include "platform/win32/module_paths.h"
#include "platform/win32/process_job.h"
#include "platform/win32/registry_values.h"
#include "platform/win32/shell_verbs.h"
#include "support/percent_reference_cases.h"

#include "check.h"

using namespace tulvex::platform;
using namespace win32_test;

namespace {

// --- registry -------------------------------------------------------------------------------

bool write_value(HKEY hive, const std::wstring& key, DWORD type, const void* data, DWORD bytes)
{
    // Creates the key if needed and sets its default value, which the null value name selects.
    // With null data the key is left without a default value, which the tests need as a case of
    // its own.
    HKEY handle = nullptr;
    if (RegCreateKeyExW(hive, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = data == nullptr || RegSetValueExW(handle, nullptr, 0, type,
                                                      static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

// The byte count includes the terminating NUL: "lm-a" is stored as (4 + 1) * 2 = 10 bytes.
bool write_text(HKEY hive, const std::wstring& key, const std::wstring& text, DWORD type = REG_SZ)
{
    return write_value(hive, key, type, text.c_str(),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Opens the key without creating it, so that asking leaves no trace in the registry.
bool key_exists(HKEY hive, const std::wstring& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(hive, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

void registry_values_come_hive_by_hive()
{
    // Both trees are deleted first, since keys left by an interrupted run would add values to the
    // lists compared below. The variable has to be set before the read, because the
    // %TULVEX_UNIT_DIR% text under C is expanded from this process's environment.
    const std::wstring root = L"Software\\TulvexWin32UnitTest";
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, root.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    SetEnvironmentVariableW(L"TULVEX_UNIT_DIR", L"C:\\Units");
    // At 3000 characters the value takes 6002 bytes with its terminator, so a reader with a small
    // fixed buffer would lose part of it.
    const std::wstring long_value(3000, L'x');
    const DWORD number = 5;

    // The chain stops at the first write that fails; the comparisons are then skipped and only the
    // one failed check is reported. A, B and C differ between the hives, so a value read from the
    // wrong hive shows up in the result.
    bool written = write_text(HKEY_LOCAL_MACHINE, root + L"\\A", L"lm-a") &&
                   write_text(HKEY_LOCAL_MACHINE, root + L"\\B", long_value) &&
                   write_value(HKEY_LOCAL_MACHINE, root + L"\\C", REG_DWORD, &number, sizeof(number)) &&
                   write_text(HKEY_CURRENT_USER, root + L"\\A", L"cu-a") &&
                   write_text(HKEY_CURRENT_USER, root + L"\\B", L"") &&
                   write_text(HKEY_CURRENT_USER, root + L"\\C", L"%TULVEX_UNIT_DIR%\\c.exe", REG_EXPAND_SZ) &&
                   write_value(HKEY_CURRENT_USER, root + L"\\D", REG_SZ, nullptr, 0);
    CHECK(written);
    if (written) {
        const std::vector<std::wstring> keys{root + L"\\A", root + L"\\B", root + L"\\C", root + L"\\D",
                                             root + L"\\E"};
        // All of the first hive before any of the second; a number, an empty text, a key without
        // a default value and a missing key are left out; the expandable text comes expanded.
        CHECK_EQ(win32::read_default_values({HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}, keys),
                 (std::vector<std::wstring>{L"lm-a", long_value, L"cu-a", L"C:\\Units\\c.exe"}));
        // With the hives swapped the same key gives its values in the opposite order, so the order
        // comes from the caller's list.
        CHECK_EQ(win32::read_default_values({HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}, {root + L"\\A"}),
                 (std::vector<std::wstring>{L"cu-a", L"lm-a"}));
        CHECK(win32::read_default_values({HKEY_LOCAL_MACHINE}, {}).empty());
    }
    // Runs whether or not every write succeeded, so a partly written tree is removed too.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, root.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

void browser_app_paths_are_read_from_both_hives()
{
    // These are the real registration keys, not a private test tree: the case would overwrite an
    // installed browser's entry and delete it at the end. One existing key in either hive is
    // therefore enough to leave before anything is written.
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        for (const std::wstring& key : win32::kBrowserAppPathKeys) {
            if (key_exists(hive, key)) {
                std::printf(
                    "SKIP   browser_app_paths_are_read_from_both_hives: this system has browsers "
                    "registered; run it in a fresh Wine prefix\n");
                return;
            }
        }
    }
    const std::wstring& edge = win32::kBrowserAppPathKeys[0];
    const std::wstring& chrome = win32::kBrowserAppPathKeys[1];
    const std::wstring& brave = win32::kBrowserAppPathKeys[2];
    // Brave's key exists but has no default value, so it must add nothing to the list.
    const bool written = write_text(HKEY_CURRENT_USER, edge, L"C:\\Users\\op\\Edge\\msedge.exe") &&
                         write_text(HKEY_LOCAL_MACHINE, chrome, L"C:\\Program Files\\Chrome\\chrome.exe") &&
                         write_value(HKEY_CURRENT_USER, brave, REG_SZ, nullptr, 0);
    CHECK(written);
    if (written) {
        // The machine-wide Chrome before the user's Edge, though Edge's key comes first.
        CHECK_EQ(win32::browser_app_path_values(),
                 (std::vector<std::wstring>{L"C:\\Program Files\\Chrome\\chrome.exe",
                                            L"C:\\Users\\op\\Edge\\msedge.exe"}));
    }
    RegDeleteKeyW(HKEY_CURRENT_USER, edge.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, chrome.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, brave.c_str());
    // With the three keys gone again the list must be empty, which also shows that nothing was
    // kept from the read above.
    CHECK(win32::browser_app_path_values().empty());
}

// --- environment ----------------------------------------------------------------------------

void environment_expansion_follows_the_shared_table()
{
    // Fixes the three variables for the shared table, so its rows give the same result whatever
    // the machine has set. A null value removes a variable from this process's environment.
    SetEnvironmentVariableW(L"USERPROFILE", from_utf16(tulvex::testing::kUserProfile).c_str());
    SetEnvironmentVariableW(L"MISSING", nullptr);
    SetEnvironmentVariableW(L"A", nullptr);
    for (const auto& row : tulvex::testing::kPercentReferenceCases) {
        // A mismatch calls fail directly instead of CHECK_EQ, so that the message carries the
        // row's name and the loop goes on to the remaining rows.
        const std::wstring got = win32::expand_environment(from_utf16(row.text));
        if (got != from_utf16(row.expected))
            fail(__FILE__, __LINE__,
                 std::string("row \"") + row.name + "\": got " + shown(got) + ", expected " +
                     shown(from_utf16(row.expected)));
    }
    // Longer than any first guess of the buffer.
    const std::wstring big(5000, L'y');
    SetEnvironmentVariableW(L"TULVEX_BIG", big.c_str());
    CHECK_EQ(win32::expand_environment(L"<%TULVEX_BIG%>"), L"<" + big + L">");
    // A reference to a variable that is not set must stay as written, percent signs included.
    // USERPROFILE remains unset for the cases that run after this one.
    SetEnvironmentVariableW(L"USERPROFILE", nullptr);
    CHECK_EQ(win32::expand_environment(L"%USERPROFILE%\\AppData"), std::wstring(L"%USERPROFILE%\\AppData"));
}

// --- shell verbs ----------------------------------------------------------------------------

void shell_verbs_report_the_system_error()
{
    const std::wstring folder = temp_folder();
    const win32::ShellOutcome missing =
        win32::shell_execute(L"open", folder + L"tulvex-no-such-file.jpg", true);
    CHECK(!missing.ok);
    CHECK_EQ(missing.code, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
    CHECK_EQ(missing.error, win32::system_error_text(ERROR_FILE_NOT_FOUND));
    // Text starting with "error " is the form given to a code without a system message, as the
    // last check of this case shows. A known code must yield the system's own wording.
    CHECK(missing.error.find(L"error ") != 0);

    // A file type with no program registered for printing.
    const std::wstring odd = folder + L"tulvex-unit.tulvexunknown";
    HANDLE file =
        CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(file != INVALID_HANDLE_VALUE);
    // The file was opened with no sharing, so it has to be closed before the print verb is tried;
    // an open handle would keep others from opening it.
    CloseHandle(file);
    const win32::ShellOutcome unprintable = win32::shell_execute(L"print", odd, false);
    CHECK(!unprintable.ok);
    // Unlike the missing file above, no particular code is expected here, only a nonzero one with
    // some text.
    CHECK(unprintable.code != 0);
    CHECK(!unprintable.error.empty());
    DeleteFileW(odd.c_str());

    // No system message belongs to this code, so the number itself is shown, in decimal:
    // 0xDEADBEEF is 3735928559.
    CHECK_EQ(win32::system_error_text(0xDEADBEEFUL), std::wstring(L"error 3735928559"));
}

void shell_open_starts_the_program()
{
    // The program opened is this one; the marker variable tells the copy to leave a file behind.
    const std::wstring marker = temp_folder() + L"tulvex-unit-opened.txt";
    // A marker left by an earlier run would end the wait at once and pass without the program
    // having started.
    DeleteFileW(marker.c_str());
    // The copy inherits this variable, and main then writes the file and exits before any test.
    // Without it the copy, started with no arguments, would run the whole suite, this case
    // included, and open further copies. It is removed right after the launch.
    SetEnvironmentVariableW(L"TULVEX_UNIT_MARKER", marker.c_str());
    const win32::ShellOutcome opened = win32::shell_execute(L"open", own_path(), false);
    SetEnvironmentVariableW(L"TULVEX_UNIT_MARKER", nullptr);
    CHECK(opened.ok);
    bool seen = false;
    // The launch does not wait for the copy, so the file is polled for up to 300 * 100 ms, about
    // 30 seconds. When the launch failed there is nothing to wait for and the loop is skipped.
    for (int i = 0; i < 300 && opened.ok && !seen; ++i) {
        seen = GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!seen)
            Sleep(100);
    }
    CHECK(seen);
    DeleteFileW(marker.c_str());
}

// --- version resource -----------------------------------------------------------------------

void module_paths_name_this_program()
{
    CHECK_EQ(win32::executable_file(), own_path());
    // The address of a function compiled into this program must lead back to the executable, the
    // same path as asking for the executable itself.
    CHECK_EQ(win32::module_file(reinterpret_cast<const void*>(&module_paths_name_this_program)), own_path());
}

void version_and_icon_resources_are_built_in()
{
    const std::wstring self = own_path();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(self.c_str(), &ignored);
    CHECK(size > 0);
    if (size > 0) {
        // VerQueryValueW returns pointers into this buffer rather than copies, so text and fixed
        // are valid only while data lives.
        std::vector<BYTE> data(size);
        CHECK(GetFileVersionInfoW(self.c_str(), 0, size, data.data()));
        void* text = nullptr;
        UINT length = 0;
        // The block name is the language and code page in hexadecimal: 0409 is US English and 04B0
        // is 1200, Unicode. The resource must have been built under exactly this pair to be found.
        CHECK(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", &text, &length));
        if (text != nullptr)
            CHECK_EQ(std::wstring(static_cast<const wchar_t*>(text)), std::wstring(TULVEX_VERSION_TEXT));
        void* fixed = nullptr;
        CHECK(VerQueryValueW(data.data(), L"\\", &fixed, &length));
        if (fixed != nullptr) {
            const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
            // Each DWORD packs two version numbers of 16 bits. For 1.2.3, the MS part is
            // 0x00010002 and the high word of the LS part is 3; the fourth number, in the low
            // word, is not compared.
            const std::wstring dotted = std::to_wstring(HIWORD(info->dwProductVersionMS)) + L"." +
                                        std::to_wstring(LOWORD(info->dwProductVersionMS)) + L"." +
                                        std::to_wstring(HIWORD(info->dwProductVersionLS));
            CHECK_EQ(dotted, std::wstring(TULVEX_VERSION_TEXT));
        }
    }
    for (int edge : {16, 32, 48}) {
        // Loaded without LR_SHARED, so each icon belongs to this code and is destroyed after the
        // check.
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, edge, edge, 0);
        if (icon == nullptr)
            fail(__FILE__, __LINE__, "icon 1 at " + std::to_string(edge) + " px did not load");
        else
            DestroyIcon(static_cast<HICON>(icon));
    }
    // Wine draws no PNG-compressed icon, so the large one is checked as stored: every image of
    // the group is present whole, the 256 px one among them.
    HMODULE self_module = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self_module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    CHECK(group != nullptr);
    if (group == nullptr)
        return;
    // The group resource starts with three WORDs: reserved, type and, at offset 4, the image
    // count. The entries follow at offset 6, so the third one begins at 6 + 14 * 2 = 34.
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(self_module, group)));
    const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
    bool large = false;
    for (WORD i = 0; i < count; ++i) {
        // 14-byte entries: width, height, colours, reserved, planes, bits, bytes (4), id (2).
        const BYTE* entry = directory + 6 + 14 * i;
        DWORD bytes = 0;
        WORD id = 0;
        // Copied rather than read through a cast pointer, because the fields are not aligned for a
        // DWORD: in the first entry the size lies at offset 6 + 8 = 14.
        std::memcpy(&bytes, entry + 8, sizeof(bytes));
        std::memcpy(&id, entry + 12, sizeof(id));
        HRSRC image = FindResourceW(self_module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
        // The size stated in the directory must match the stored image, so a truncated or missing
        // image fails here.
        CHECK(image != nullptr && SizeofResource(self_module, image) == bytes);
        // The width is a single byte, which cannot hold 256; the icon format writes 0 for that
        // size.
        if (entry[0] == 0 && image != nullptr) {
            const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self_module, image)));
            large = std::memcmp(data, "\x89PNG", 4) == 0;
        }
    }
    CHECK(large);
}

}  // namespace

// Plays three roles, told apart in this order: a child when there are arguments, the opened copy
// when the marker variable is set, otherwise the test runner. The first two return before any case
// runs, which keeps the processes started by the tests from starting the suite again.
int main()
{
    int argc = 0;
    // Takes the arguments from the wide command line, so a marker path with characters outside the
    // ANSI code page reaches child_main intact.
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The "0" stands in for a missing second argument, so child-exit without a number still parses
    // and returns 0.
    if (argc >= 2)
        return child_main(argv[1], argc >= 3 ? argv[2] : L"0");
    // Called without a buffer, it returns the size needed including the terminator, or 0 when the
    // variable is not set. The second call returns the length without the terminator: a path of 40
    // characters gives 41 here, then 40, and resize drops the extra NUL.
    if (const DWORD length = GetEnvironmentVariableW(L"TULVEX_UNIT_MARKER", nullptr, 0); length > 0) {
        std::wstring marker(length, L'\0');
        marker.resize(GetEnvironmentVariableW(L"TULVEX_UNIT_MARKER", marker.data(), length));
        HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(file);
        return 0;
    }

    // The shell verbs need COM, as on the application's GUI thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The cases run in this order within one process and share its environment, so a variable
    // changed by one is seen by those after it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"registry_values_come_hive_by_hive", registry_values_come_hive_by_hive},
        {"browser_app_paths_are_read_from_both_hives", browser_app_paths_are_read_from_both_hives},
        {"environment_expansion_follows_the_shared_table", environment_expansion_follows_the_shared_table},
        {"command_line_keeps_every_character", command_line_keeps_every_character},
        {"hidden_child_window_request", hidden_child_window_request},
        {"process_job_ends_the_whole_tree", process_job_ends_the_whole_tree},
        {"pipes_reach_descriptors_3_and_4", pipes_reach_descriptors_3_and_4},
        {"shell_verbs_report_the_system_error", shell_verbs_report_the_system_error},
        {"shell_open_starts_the_program", shell_open_starts_the_program},
        {"version_and_icon_resources_are_built_in", version_and_icon_resources_are_built_in},
        {"module_paths_name_this_program", module_paths_name_this_program},
    };
    for (const auto& [name, run] : cases) {
        // Checks only add to a shared counter and do not stop a case, so a case has passed when
        // the count is the same afterwards. A skipped case therefore also prints PASS, below its
        // SKIP line.
        const int before = failures();
        run();
        std::printf("%s %s\n", failures() == before ? "PASS  " : "FAIL  ", name);
    }
    CoUninitialize();
    std::fflush(stdout);
    // The exit status is 1 for any number of failures, so the count can never wrap round to a
    // status of 0.
    return failures() == 0 ? 0 : 1;
}
