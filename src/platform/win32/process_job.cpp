/*
 * Ties processes to the lifetime of one job handle, which the object owns alone. When the job
 * could not be created the object still exists, but add returns false and end_all does nothing.
 */
#include "platform/win32/process_job.h"

namespace tulvex::platform::win32 {

ProcessJob::ProcessJob() : job_(CreateJobObjectW(nullptr, nullptr))
{
    if (job_ == nullptr)
        return;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
}

ProcessJob::~ProcessJob()
{
    if (job_ != nullptr)
        CloseHandle(job_);  // kills what is left, by the limit above
}

bool ProcessJob::add(DWORD process_id)
{
    if (job_ == nullptr)
        return false;
    // These are the two rights that assigning a process to a job requires.
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, process_id);
    if (process == nullptr)
        return false;
    const bool added = AssignProcessToJobObject(job_, process) != FALSE;
    // Membership belongs to the process, so it outlasts this handle.
    CloseHandle(process);
    return added;
}

void ProcessJob::end_all()
{
    if (job_ != nullptr)
        TerminateJobObject(job_, 1);
}

}  // namespace tulvex::platform::win32
