#include "ui/file_dialog.h"
#include "ui/dialog.h"
#include "ui/win32/dialog_impl.h"
#include "ui/win32/text.h"

#include <commdlg.h>

namespace vexlor::ui {

std::optional<std::string> ShowSaveFileDialog(const Dialog &owner, const SaveFileRequest &request) {
    // The filter: the request's name, then "*.ext"; each part ends in a NUL, the list in two.
    std::wstring filter = win32::Widen(request.filterName);
    filter += L'\0';
    filter += L"*." + win32::Widen(request.extension);
    filter += L'\0';
    filter += L'\0';
    std::wstring file = win32::Widen(request.suggestedName);
    file.resize(32768, L'\0');
    const std::wstring title = win32::Widen(request.title);
    const std::wstring extension = win32::Widen(request.extension);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner.impl().hwnd;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str(); // added when the name has none
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&ofn))
        return std::nullopt;
    file.resize(std::wcslen(file.c_str()));
    return win32::Narrow(file);
}

} // namespace vexlor::ui
