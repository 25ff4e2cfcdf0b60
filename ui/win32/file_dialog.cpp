#include "ui/file_dialog.h"
#include "ui/dialog.h"
#include "ui/win32/dialog_impl.h"
#include "ui/shown_text.h"

#include <commdlg.h>

namespace vexlor::ui {

namespace {

// The platform's dialog opens with its file-name field focused.
std::optional<std::string> RunFileDialog(const Dialog &owner, const SaveFileRequest &request, bool save) {
    // The filter: the request's name, then "*.ext"; each part ends in a NUL, the list in two.
    std::wstring filter = win32::Widen(ShownText(request.filterName));
    filter += L'\0';
    filter += request.pattern.empty() ? L"*." + win32::Widen(request.extension) : win32::Widen(request.pattern);
    filter += L'\0';
    filter += L'\0';
    std::wstring file = save ? win32::Widen(request.suggestedName) : std::wstring();
    file.resize(32768, L'\0');
    const std::wstring title = win32::Widen(ShownText(request.title));
    const std::wstring extension = win32::Widen(request.extension);
    const std::wstring folder = win32::Widen(request.folder);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner.impl().hwnd;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str(); // added when the name has none
    ofn.Flags = save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR
                     : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!(save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)))
        return std::nullopt;
    file.resize(std::wcslen(file.c_str()));
    return win32::Narrow(file);
}

} // namespace

std::optional<std::string> ShowSaveFileDialog(const Dialog &owner, const SaveFileRequest &request) {
    return RunFileDialog(owner, request, true);
}

std::optional<std::string> ShowOpenFileDialog(const Dialog &owner, const SaveFileRequest &request) {
    return RunFileDialog(owner, request, false);
}

} // namespace vexlor::ui
