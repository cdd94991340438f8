// Child processes: the wide command line, the hidden-window request, the job that ends a whole tree, and the
// pipes handed to a child's C runtime as descriptors 3 and 4.

#include "check.h"

#include <io.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/child_handles.h"
#include "platform/win32/command_line.h"
#include "platform/win32/crt_descriptors.h"
#include "platform/win32/hidden_child.h"
#include "platform/win32/process_job.h"

using namespace tulvex::platform;

namespace win32_test {

// Starts this program again with `arguments`; returns its exit status, or ~0 when it did not run.
static unsigned long run_self(const std::wstring& arguments, bool hidden)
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

// A job file and an output folder with Hindi names and spaces, as operators' own folders are.
static const std::vector<std::wstring>& hindi_arguments()
{
    static const std::vector<std::wstring> arguments = {
        L"--generate",
        from_utf16(u"C:\\\u092E\u0947\u0930\u0947 \u0915\u093E\u092E\\\u0928\u092F\u093E job.json"),
        L"--output-dir", from_utf16(u"D:\\\u0918\u094B\u0937\u0923\u093E \u092A\u0924\u094D\u0930")};
    return arguments;
}

void command_line_keeps_every_character()
{
    // The child compares what it was given with what it expects; its ANSI argv would hold
    // question marks in place of the Devanagari.
    std::wstring command = L"child-arguments";
    for (const std::wstring& argument : hindi_arguments()) command += L" \"" + argument + L"\"";
    CHECK_EQ(run_self(command, false), 0UL);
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
static PROCESS_INFORMATION start_self(const std::wstring& arguments)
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
    win32::ChildPipes pipes;
    CHECK(win32::make_child_pipes(pipes));
    HANDLE to_child_read = pipes.child_reads, to_child_write = pipes.to_child,
           from_child_read = pipes.from_child, from_child_write = pipes.child_writes;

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
    win32::close_handle(to_child_read);
    win32::close_handle(from_child_write);
    CHECK(to_child_read == nullptr);
    if (!started)
        return;
    HANDLE child = win32::open_child(process.dwProcessId);
    CHECK(win32::child_running(child));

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
    CHECK(!win32::child_running(child));
    win32::end_child(child, 1000);
    CHECK(child == nullptr);
    CloseHandle(from_child_read);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

int child_main(const std::wstring& mode, const std::wstring& argument)
{
    if (mode == L"child-exit")
        return std::stoi(argument);
    if (mode == L"child-arguments") {
        const std::vector<std::wstring> got = win32::command_line_arguments();
        if (got.size() != hindi_arguments().size() + 2 || got[1] != mode)
            return 3;
        return std::equal(hindi_arguments().begin(), hindi_arguments().end(), got.begin() + 2) ? 0 : 4;
    }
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

}  // namespace win32_test
