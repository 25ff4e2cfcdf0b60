#include "ui/win32/list_view.h"

#include "ui/dialog.h"
#include "ui/list_view.h"
#include "ui/shown_text.h"
#include "ui/win32/dialog_impl.h"
#include "ui/win32/text.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace vexlor::ui {
namespace win32 {
namespace {

// What a list keeps: its columns and the row source; freed with the control.
struct ListData {
    std::vector<std::string> captions;
    ListRows rows;
    int rowCount = 0;
    std::wstring cell; // the text handed out last; lives until the next request
};

constexpr UINT_PTR kSubclassId = 0x5658; // "VX"
const wchar_t *const kDataProperty = L"VexlorListData";

ListData *DataOf(HWND list) {
    return list ? static_cast<ListData *>(GetPropW(list, kDataProperty)) : nullptr;
}

// Frees the list's data with the control.
LRESULT CALLBACK ListSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_NCDESTROY) {
        delete DataOf(hwnd);
        RemovePropW(hwnd, kDataProperty);
        RemoveWindowSubclass(hwnd, ListSubclass, kSubclassId);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

bool AnswerListNotify(const NMHDR &header, LPARAM lParam, LRESULT &result) {
    ListData *data = nullptr;
    if (header.code != LVN_GETDISPINFOW && header.code != NM_CUSTOMDRAW)
        return false;
    data = DataOf(header.hwndFrom);
    if (!data)
        return false;
    if (header.code == LVN_GETDISPINFOW) {
        LVITEMW &item = reinterpret_cast<NMLVDISPINFOW *>(lParam)->item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            data->cell = item.iItem >= 0 && item.iItem < data->rowCount && data->rows.text
                             ? Widen(ShownText(data->rows.text(item.iItem, item.iSubItem)))
                             : std::wstring();
            std::wcsncpy(item.pszText, data->cell.c_str(), static_cast<std::size_t>(item.cchTextMax - 1));
            item.pszText[item.cchTextMax - 1] = L'\0';
        }
        result = 0;
        return true;
    }
    auto &draw = *reinterpret_cast<NMLVCUSTOMDRAW *>(lParam);
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
        return true;
    }
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && data->rows.textColour) {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec);
        if (const std::optional<Colour> c = data->rows.textColour(row))
            draw.clrText = RGB(c->r, c->g, c->b);
    }
    result = CDRF_DODEFAULT;
    return true;
}

} // namespace win32

namespace {

HWND ListOf(const Dialog &dialog, int id) {
    HWND hwnd = dialog.impl().Control(id);
    wchar_t name[32] = {};
    if (!hwnd || !GetClassNameW(hwnd, name, 32) || std::wstring_view(name) != WC_LISTVIEWW)
        return nullptr;
    return hwnd;
}

bool LastRowInView(HWND list, int rowCount) {
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    return top + perPage >= rowCount;
}

} // namespace

void ListSetColumns(Dialog &dialog, int listId, const std::vector<ListColumn> &columns, ListRows rows) {
    HWND list = ListOf(dialog, listId);
    if (!list)
        return;
    win32::ListData *data = win32::DataOf(list);
    if (!data) {
        data = new win32::ListData;
        SetPropW(list, win32::kDataProperty, data);
        SetWindowSubclass(list, win32::ListSubclass, win32::kSubclassId, 0);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                     LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    }
    while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
    }
    data->captions.clear();
    data->rows = std::move(rows);
    data->rowCount = 0;
    SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
    const win32::BaseUnits units = dialog.impl().units;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring caption = win32::Widen(ShownText(columns[i].caption));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = caption.data();
        column.cx = MulDiv(columns[i].width, units.width, 4);
        column.iSubItem = static_cast<int>(i);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        data->captions.push_back(columns[i].caption);
    }
}

void ListSetRowCount(Dialog &dialog, int listId, int rowCount, bool followEnd) {
    HWND list = ListOf(dialog, listId);
    win32::ListData *data = win32::DataOf(list);
    if (!data)
        return;
    const bool follow = followEnd && LastRowInView(list, data->rowCount);
    data->rowCount = std::max(rowCount, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(data->rowCount), LVSICF_NOSCROLL);
    if (follow && data->rowCount > 0)
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(data->rowCount - 1), FALSE);
    InvalidateRect(list, nullptr, FALSE); // the rows' texts may all have moved
}

int ListGetRowCount(const Dialog &dialog, int listId) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    return data ? data->rowCount : 0;
}

int ListGetColumnCount(const Dialog &dialog, int listId) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    return data ? static_cast<int>(data->captions.size()) : 0;
}

std::string ListGetColumnCaption(const Dialog &dialog, int listId, int column) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    if (!data || column < 0 || column >= static_cast<int>(data->captions.size()))
        return {};
    return data->captions[static_cast<std::size_t>(column)];
}

std::string ListGetCellText(const Dialog &dialog, int listId, int row, int column) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    if (!data || row < 0 || row >= data->rowCount || !data->rows.text)
        return {};
    return data->rows.text(row, column);
}

bool ListShowsLastRow(const Dialog &dialog, int listId) {
    HWND list = ListOf(dialog, listId);
    const win32::ListData *data = win32::DataOf(list);
    return data && LastRowInView(list, data->rowCount);
}

} // namespace vexlor::ui
