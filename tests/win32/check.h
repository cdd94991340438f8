#pragma once

// The checks the Win32 unit tests share, and the cases kept in processes.cpp.

#include <windows.h>  // first: the other system headers need its definitions

#include <string>
#include <vector>

namespace win32_test {

// Failures so far; each failed check prints its file, line and what differed.
int& failures();
void fail(const char* file, int line, const std::string& what);

std::string utf8(const std::wstring& text);
std::string shown(const std::wstring& text);
std::string shown(const std::vector<std::wstring>& list);
std::string shown(unsigned long value);
std::string shown(const std::string& text);

std::wstring from_utf16(const char16_t* text);
std::wstring own_path();
std::wstring temp_folder();

// Child processes (processes.cpp): this program started again in a child's role.
void command_line_keeps_every_character();
void hidden_child_window_request();
void process_job_ends_the_whole_tree();
void pipes_reach_descriptors_3_and_4();
int child_main(const std::wstring& mode, const std::wstring& argument);

}  // namespace win32_test

#define CHECK(condition)                                      \
    do {                                                      \
        if (!(condition))                                     \
            win32_test::fail(__FILE__, __LINE__, #condition); \
    } while (0)

#define CHECK_EQ(actual, expected)                                                                         \
    do {                                                                                                   \
        const auto& actual_value = (actual);                                                               \
        const auto& expected_value = (expected);                                                           \
        if (!(actual_value == expected_value))                                                             \
            win32_test::fail(__FILE__, __LINE__,                                                           \
                             std::string(#actual) + "\n    got:      " + win32_test::shown(actual_value) + \
                                 "\n    expected: " + win32_test::shown(expected_value));                  \
    } while (0)
