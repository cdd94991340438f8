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
#include "platform/win32/process_job.h"
#include "platform/win32/registry_values.h"
#include "platform/win32/shell_verbs.h"
#include "support/percent_reference_cases.h"

using namespace tulvex::platform;

namespace {

int g_failures = 0;

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

std::string shown(const std::wstring& text)
{
    return "\"" + utf8(text) + "\"";
}
std::string shown(const std::vector<std::wstring>& list)
{
    std::string out = "[";
    for (const std::wstring& item : list) out += (out.size() > 1 ? ", " : "") + shown(item);
    return out + "]";
}
std::string shown(unsigned long value)
{
    return std::to_string(value);
}
std::string shown(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out + "\"";
}

void fail(int line, const std::string& what)
{
    std::fprintf(stderr, "test_win32_units.cpp:%d: FAIL: %s\n", line, what.c_str());
    ++g_failures;
}

#define CHECK(condition)                \
    do {                                \
        if (!(condition))               \
            fail(__LINE__, #condition); \
    } while (0)

#define CHECK_EQ(actual, expected)                                                           \
    do {                                                                                     \
        const auto& actual_value = (actual);                                                 \
        const auto& expected_value = (expected);                                             \
        if (!(actual_value == expected_value))                                               \
            fail(__LINE__, std::string(#actual) + "\n    got:      " + shown(actual_value) + \
                               "\n    expected: " + shown(expected_value));                  \
    } while (0)

std::wstring from_utf16(const char16_t* text)
{
    std::wstring out;
    for (; *text != u'\0'; ++text) out += static_cast<wchar_t>(*text);
    return out;
}

std::wstring own_path()
{
    std::wstring buffer(32768, L'\0');
    buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
    return buffer;
}

std::wstring temp_folder()
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    buffer.resize(GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data()));
    return buffer;
}

// --- registry -------------------------------------------------------------------------------

bool write_value(HKEY hive, const std::wstring& key, DWORD type, const void* data, DWORD bytes)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(hive, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = data == nullptr || RegSetValueExW(handle, nullptr, 0, type,
                                                      static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return ok;
}

bool write_text(HKEY hive, const std::wstring& key, const std::wstring& text, DWORD type = REG_SZ)
{
    return write_value(hive, key, type, text.c_str(),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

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
    const std::wstring root = L"Software\\TulvexWin32UnitTest";
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, root.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
    SetEnvironmentVariableW(L"TULVEX_UNIT_DIR", L"C:\\Units");
    const std::wstring long_value(3000, L'x');
    const DWORD number = 5;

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
        CHECK_EQ(win32::read_default_values({HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}, {root + L"\\A"}),
                 (std::vector<std::wstring>{L"cu-a", L"lm-a"}));
        CHECK(win32::read_default_values({HKEY_LOCAL_MACHINE}, {}).empty());
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, root.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

void browser_app_paths_are_read_from_both_hives()
{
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
    CHECK(win32::browser_app_path_values().empty());
}

// --- environment ----------------------------------------------------------------------------

void environment_expansion_follows_the_shared_table()
{
    SetEnvironmentVariableW(L"USERPROFILE", from_utf16(tulvex::testing::kUserProfile).c_str());
    SetEnvironmentVariableW(L"MISSING", nullptr);
    SetEnvironmentVariableW(L"A", nullptr);
    for (const auto& row : tulvex::testing::kPercentReferenceCases) {
        const std::wstring got = win32::expand_environment(from_utf16(row.text));
        if (got != from_utf16(row.expected))
            fail(__LINE__, std::string("row \"") + row.name + "\": got " + shown(got) + ", expected " +
                               shown(from_utf16(row.expected)));
    }
    // Longer than any first guess of the buffer.
    const std::wstring big(5000, L'y');
    SetEnvironmentVariableW(L"TULVEX_BIG", big.c_str());
    CHECK_EQ(win32::expand_environment(L"<%TULVEX_BIG%>"), L"<" + big + L">");
    SetEnvironmentVariableW(L"USERPROFILE", nullptr);
    CHECK_EQ(win32::expand_environment(L"%USERPROFILE%\\AppData"), std::wstring(L"%USERPROFILE%\\AppData"));
}

// --- child processes ------------------------------------------------------------------------

// Starts this program again with `arguments`; returns its exit status, or ~0 when it did not run.
unsigned long run_self(const std::wstring& arguments, bool hidden)
{
    const std::wstring program = own_path();
    std::wstring command_line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    if (hidden)
        win32::request_hidden_window(startup, flags);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        nullptr, &startup, &process))
        return ~0UL;
    DWORD status = ~0UL;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &status);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

void hidden_child_window_request()
{
#ifdef CREATE_NO_WINDOW
    static_assert(win32::kCreateNoWindow == CREATE_NO_WINDOW);
#endif
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    DWORD flags = CREATE_UNICODE_ENVIRONMENT;
    win32::request_hidden_window(startup, flags);
    CHECK_EQ(static_cast<unsigned long>(flags),
             static_cast<unsigned long>(CREATE_UNICODE_ENVIRONMENT | 134217728));
    CHECK_EQ(static_cast<unsigned long>(startup.dwFlags),
             static_cast<unsigned long>(STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW));
    CHECK_EQ(static_cast<unsigned long>(startup.wShowWindow), static_cast<unsigned long>(SW_HIDE));

    // The system accepts the request: the child runs, ends with its own status and, as a console
    // program started without a window, has no console.
    CHECK_EQ(run_self(L"child-exit 7", true), 7UL);
    CHECK_EQ(run_self(L"child-console", true), 0UL);
}

// Starts this program with `arguments` and leaves it running; its handles, or none.
PROCESS_INFORMATION start_self(const std::wstring& arguments)
{
    const std::wstring program = own_path();
    std::wstring command_line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process))
        return {};
    return process;
}

void process_job_ends_the_whole_tree()
{
    // The child starts a grandchild, writes its process number to a file, and both sleep; ending
    // the job must end the grandchild too, as a browser's helpers must go with the browser.
    const std::wstring marker = temp_folder() + L"tulvex-unit-grandchild.txt";
    DeleteFileW(marker.c_str());
    win32::ProcessJob job;
    CHECK(job.valid());
    PROCESS_INFORMATION child = start_self(L"child-spawn-sleeper \"" + marker + L"\"");
    CHECK(child.hProcess != nullptr);
    if (child.hProcess == nullptr)
        return;
    CHECK(job.add(child.dwProcessId));
    DWORD grandchild = 0;
    for (int i = 0; i < 300 && grandchild == 0; ++i) {
        HANDLE file =
            CreateFileW(marker.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char text[32] = {};
            DWORD read = 0;
            ReadFile(file, text, sizeof(text) - 1, &read, nullptr);
            CloseHandle(file);
            if (read > 0 && text[read - 1] == '\n')
                grandchild = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
        }
        if (grandchild == 0)
            Sleep(100);
    }
    CHECK(grandchild != 0);
    HANDLE grandchild_handle = grandchild != 0 ? OpenProcess(SYNCHRONIZE, FALSE, grandchild) : nullptr;
    CHECK(grandchild_handle != nullptr);
    job.end_all();
    CHECK_EQ(static_cast<unsigned long>(WaitForSingleObject(child.hProcess, 20000)),
             static_cast<unsigned long>(WAIT_OBJECT_0));
    if (grandchild_handle != nullptr) {
        CHECK_EQ(static_cast<unsigned long>(WaitForSingleObject(grandchild_handle, 20000)),
                 static_cast<unsigned long>(WAIT_OBJECT_0));
        CloseHandle(grandchild_handle);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    DeleteFileW(marker.c_str());
}

void pipes_reach_descriptors_3_and_4()
{
    // As a kept-ready browser is started: the child's C runtime finds the two pipe ends as its
    // descriptors 3 (it reads) and 4 (it writes) through the STARTUPINFO block; it answers each
    // NUL-terminated message on 4 and ends when 3 closes.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE to_child_read = nullptr, to_child_write = nullptr, from_child_read = nullptr,
           from_child_write = nullptr;
    CHECK(CreatePipe(&to_child_read, &to_child_write, &inherit, 0));
    CHECK(CreatePipe(&from_child_read, &from_child_write, &inherit, 0));
    SetHandleInformation(to_child_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(from_child_read, HANDLE_FLAG_INHERIT, 0);

    std::vector<BYTE> block = win32::crt_descriptor_block(to_child_read, from_child_write);
    const std::wstring program = own_path();
    std::wstring command_line = L"\"" + program + L"\" child-pipe-echo";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.cbReserved2 = static_cast<WORD>(block.size());
    startup.lpReserved2 = block.data();
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process);
    CHECK(started);
    CloseHandle(to_child_read);
    CloseHandle(from_child_write);
    if (!started)
        return;

    std::string answers;
    for (const std::string message : {"Browser.getVersion", "second"}) {
        CHECK(win32::write_pipe(to_child_write, message + std::string(1, '\0')));
        const std::size_t before = answers.size();
        while (answers.find('\0', before) == std::string::npos) {
            if (win32::read_pipe(from_child_read, answers, 20000) != win32::PipeRead::Data)
                break;
        }
    }
    CHECK_EQ(answers, std::string("echo:Browser.getVersion") + '\0' + "echo:second" + '\0');
    std::string nothing;
    CHECK(win32::read_pipe(from_child_read, nothing, 50) == win32::PipeRead::TimedOut);
    CloseHandle(to_child_write);
    CHECK_EQ(static_cast<unsigned long>(WaitForSingleObject(process.hProcess, 20000)),
             static_cast<unsigned long>(WAIT_OBJECT_0));
    DWORD status = ~0UL;
    GetExitCodeProcess(process.hProcess, &status);
    CHECK_EQ(static_cast<unsigned long>(status), 0UL);
    CHECK(win32::read_pipe(from_child_read, nothing, 1000) == win32::PipeRead::Closed);
    CloseHandle(from_child_read);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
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
    CHECK(missing.error.find(L"error ") != 0);

    // A file type with no program registered for printing.
    const std::wstring odd = folder + L"tulvex-unit.tulvexunknown";
    HANDLE file =
        CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(file != INVALID_HANDLE_VALUE);
    CloseHandle(file);
    const win32::ShellOutcome unprintable = win32::shell_execute(L"print", odd, false);
    CHECK(!unprintable.ok);
    CHECK(unprintable.code != 0);
    CHECK(!unprintable.error.empty());
    DeleteFileW(odd.c_str());

    CHECK_EQ(win32::system_error_text(0xDEADBEEFUL), std::wstring(L"error 3735928559"));
}

void shell_open_starts_the_program()
{
    // The program opened is this one; the marker variable tells the copy to leave a file behind.
    const std::wstring marker = temp_folder() + L"tulvex-unit-opened.txt";
    DeleteFileW(marker.c_str());
    SetEnvironmentVariableW(L"TULVEX_UNIT_MARKER", marker.c_str());
    const win32::ShellOutcome opened = win32::shell_execute(L"open", own_path(), false);
    SetEnvironmentVariableW(L"TULVEX_UNIT_MARKER", nullptr);
    CHECK(opened.ok);
    bool seen = false;
    for (int i = 0; i < 300 && opened.ok && !seen; ++i) {
        seen = GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!seen)
            Sleep(100);
    }
    CHECK(seen);
    DeleteFileW(marker.c_str());
}

// --- version resource -----------------------------------------------------------------------

void version_and_icon_resources_are_built_in()
{
    const std::wstring self = own_path();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(self.c_str(), &ignored);
    CHECK(size > 0);
    if (size > 0) {
        std::vector<BYTE> data(size);
        CHECK(GetFileVersionInfoW(self.c_str(), 0, size, data.data()));
        void* text = nullptr;
        UINT length = 0;
        CHECK(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", &text, &length));
        if (text != nullptr)
            CHECK_EQ(std::wstring(static_cast<const wchar_t*>(text)), std::wstring(TULVEX_VERSION_TEXT));
        void* fixed = nullptr;
        CHECK(VerQueryValueW(data.data(), L"\\", &fixed, &length));
        if (fixed != nullptr) {
            const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
            const std::wstring dotted = std::to_wstring(HIWORD(info->dwProductVersionMS)) + L"." +
                                        std::to_wstring(LOWORD(info->dwProductVersionMS)) + L"." +
                                        std::to_wstring(HIWORD(info->dwProductVersionLS));
            CHECK_EQ(dotted, std::wstring(TULVEX_VERSION_TEXT));
        }
    }
    for (int edge : {16, 32, 48}) {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, edge, edge, 0);
        if (icon == nullptr)
            fail(__LINE__, "icon 1 at " + std::to_string(edge) + " px did not load");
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
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(self_module, group)));
    const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
    bool large = false;
    for (WORD i = 0; i < count; ++i) {
        // 14-byte entries: width, height, colours, reserved, planes, bits, bytes (4), id (2).
        const BYTE* entry = directory + 6 + 14 * i;
        DWORD bytes = 0;
        WORD id = 0;
        std::memcpy(&bytes, entry + 8, sizeof(bytes));
        std::memcpy(&id, entry + 12, sizeof(id));
        HRSRC image = FindResourceW(self_module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));  // RT_ICON
        CHECK(image != nullptr && SizeofResource(self_module, image) == bytes);
        if (entry[0] == 0 && image != nullptr) {
            const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(self_module, image)));
            large = std::memcmp(data, "\x89PNG", 4) == 0;
        }
    }
    CHECK(large);
}

int child_main(const std::wstring& mode, const std::wstring& argument)
{
    if (mode == L"child-exit")
        return std::stoi(argument);
    if (mode == L"child-console")
        return GetConsoleWindow() == nullptr ? 0 : 1;
    if (mode == L"child-pipe-echo") {
        // Descriptors 3 and 4 come from the C runtime's inherited block, as in the browser.
        std::string message;
        char c = 0;
        for (;;) {
            const int got = _read(3, &c, 1);
            if (got <= 0)
                return message.empty() ? 0 : 4;
            if (c != '\0') {
                message += c;
                continue;
            }
            const std::string answer = "echo:" + message + std::string(1, '\0');
            if (_write(4, answer.data(), static_cast<unsigned>(answer.size())) !=
                static_cast<int>(answer.size()))
                return 5;
            message.clear();
        }
    }
    if (mode == L"child-sleep") {
        Sleep(120000);
        return 0;
    }
    if (mode == L"child-spawn-sleeper") {
        PROCESS_INFORMATION sleeper = start_self(L"child-sleep");
        if (sleeper.hProcess == nullptr)
            return 3;
        const std::string text = std::to_string(sleeper.dwProcessId) + "\n";
        HANDLE file = CreateFileW(argument.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        Sleep(120000);
        return 0;
    }
    return 2;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc >= 2)
        return child_main(argv[1], argc >= 3 ? argv[2] : L"0");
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
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"registry_values_come_hive_by_hive", registry_values_come_hive_by_hive},
        {"browser_app_paths_are_read_from_both_hives", browser_app_paths_are_read_from_both_hives},
        {"environment_expansion_follows_the_shared_table", environment_expansion_follows_the_shared_table},
        {"hidden_child_window_request", hidden_child_window_request},
        {"process_job_ends_the_whole_tree", process_job_ends_the_whole_tree},
        {"pipes_reach_descriptors_3_and_4", pipes_reach_descriptors_3_and_4},
        {"shell_verbs_report_the_system_error", shell_verbs_report_the_system_error},
        {"shell_open_starts_the_program", shell_open_starts_the_program},
        {"version_and_icon_resources_are_built_in", version_and_icon_resources_are_built_in},
    };
    for (const auto& [name, run] : cases) {
        const int before = g_failures;
        run();
        std::printf("%s %s\n", g_failures == before ? "PASS  " : "FAIL  ", name);
    }
    CoUninitialize();
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}
