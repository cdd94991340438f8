#pragma once

// Windows only, and free of Qt so that it can be built and tested with a plain cross compiler.

#include <windows.h>

namespace tulvex::platform::win32 {

// A job object that ends every process in it when it is ended or its last handle closes, so a
// browser's helper processes go with it.
class ProcessJob {
public:
    ProcessJob();
    ~ProcessJob();
    ProcessJob(const ProcessJob&) = delete;
    ProcessJob& operator=(const ProcessJob&) = delete;

    bool valid() const { return job_ != nullptr; }
    // Puts the running process `process_id` (and so whatever it starts from now on) into the job.
    bool add(DWORD process_id);
    // Ends every process still in the job.
    void end_all();

private:
    HANDLE job_ = nullptr;
};

}  // namespace tulvex::platform::win32
