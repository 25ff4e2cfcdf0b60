// Prints the file each Windows shortcut (.lnk) named on the command line points at, one line each, as
// the shell reads it: the installer check starts what every shortcut of the installer points at.
// Exit status 1 when a shortcut cannot be read.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t *text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

bool PrintTarget(const wchar_t *shortcut) {
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))))
        return false;
    IPersistFile *file = nullptr;
    wchar_t target[MAX_PATH] = {};
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))) &&
              SUCCEEDED(file->Load(shortcut, STGM_READ)) &&
              link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK;
    if (file)
        file->Release();
    link->Release();
    if (ok)
        std::printf("%s\n", Utf8(target).c_str());
    return ok;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) {
        std::fprintf(stderr, "usage: vexlor-shortcut-target SHORTCUT.lnk...\n");
        return 2;
    }
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (!PrintTarget(argv[i])) {
            std::fprintf(stderr, "vexlor-shortcut-target: cannot read the shortcut %s\n", Utf8(argv[i]).c_str());
            status = 1;
        }
    }
    CoUninitialize();
    LocalFree(argv);
    return status;
}
