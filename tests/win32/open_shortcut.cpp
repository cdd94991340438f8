// Opens a shortcut (.lnk) the way Explorer does, for the whole-program check under Wine: the
// shortcut's item list is executed in its working folder. It first prints the target and the
// working folder, in UTF-8, so the check can compare them with the installed program.
//
// Wine's own `start` resolves a shortcut through the ANSI path it stores beside the item list,
// which loses every character outside the code page (a Devanagari user name); Windows keeps that
// path in Unicode too, and Explorer uses the item list, which holds the names in Unicode.

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

int fail(const char* what, HRESULT result)
{
    std::fprintf(stderr, "open_shortcut: %s failed (0x%08lx)\n", what, static_cast<unsigned long>(result));
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_shortcut FILE.lnk\n");
        return 2;
    }
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(result))
        return fail("CoInitializeEx", result);
    IShellLinkW* link = nullptr;
    result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link));
    if (FAILED(result))
        return fail("creating a shell link", result);
    IPersistFile* file = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(result))
        return fail("IPersistFile", result);
    result = file->Load(argv[1], STGM_READ);
    if (FAILED(result))
        return fail("loading the shortcut", result);

    PIDLIST_ABSOLUTE items = nullptr;
    result = link->GetIDList(&items);
    if (result != S_OK)
        return fail("reading the item list", result);
    wchar_t target[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(items, target))
        return fail("the item list's path", E_FAIL);
    wchar_t folder[MAX_PATH] = {};
    result = link->GetWorkingDirectory(folder, MAX_PATH);
    if (FAILED(result))
        return fail("reading the working folder", result);
    std::printf("target %s\nfolder %s\n", utf8(target).c_str(), utf8(folder).c_str());
    std::fflush(stdout);

    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_IDLIST | SEE_MASK_NOASYNC;
    run.lpIDList = items;
    run.lpDirectory = folder;
    run.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&run))
        return fail("starting the target", HRESULT_FROM_WIN32(GetLastError()));
    CoTaskMemFree(items);
    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}
