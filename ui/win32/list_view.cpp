/*
 * Feeds report-style list views from callbacks: the control is told how many rows there are and
 * asks the dialog for texts and colours when it needs them. ListSetColumns must come first, since
 * it attaches the ListData that the other calls look up through a window property; until then they
 * do nothing or return empty values. ListSetRowCount then announces the rows, and AnswerListNotify
 * answers the control's requests from the same data. The data belongs to the control and goes when
 * its window is destroyed.
 */
#include "ui/win32/list_view.h"

#include "ui/dialog.h"
#include "ui/list_view.h"
#include "ui/shown_text.h"
#include "ui/win32/dialog_impl.h"

#include <algorithm>
#include <cstring>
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
    // Not owned. It lets the Ctrl+C handler, which gets only a window handle, call
    // ListSelectionText; ListSetColumns sets it anew on each call.
    const Dialog *dialog = nullptr;
    int listId = 0;
};

constexpr UINT_PTR kSubclassId = 0x5658; // "VX"
const wchar_t *const kDataProperty = L"VexlorListData";

ListData *DataOf(HWND list) {
    return list ? static_cast<ListData *>(GetPropW(list, kDataProperty)) : nullptr;
}

// Frees the list's data with the control.
LRESULT CALLBACK ListSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // WM_NCDESTROY is the last message a window gets, so nothing can ask for the data afterwards.
    // Freeing it on an earlier message would leave later notifications with a dangling property.
    if (message == WM_NCDESTROY) {
        delete DataOf(hwnd);
        RemovePropW(hwnd, kDataProperty);
        RemoveWindowSubclass(hwnd, ListSubclass, kSubclassId);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

// GMEM_MOVEABLE is what SetClipboardData requires. Once that call succeeds the system owns the
// memory, so it is freed here only on failure. The size includes the terminating null: "ab" takes
// (2 + 1) * 2 = 6 bytes. If the clipboard can't be opened, its old content stays.
void CopyToClipboard(HWND owner, const std::wstring &text) {
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void *target = GlobalLock(memory)) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// header must be the start of the structure that lParam points to, because the casts below rely on
// it. A list without ListData is left to the caller by returning false.
bool AnswerListNotify(const NMHDR &header, LPARAM lParam, LRESULT &result) {
    ListData *data = nullptr;
    if (header.code != LVN_GETDISPINFOW && header.code != NM_CUSTOMDRAW && header.code != LVN_KEYDOWN)
        return false;
    data = DataOf(header.hwndFrom);
    if (!data)
        return false;
    if (header.code == LVN_KEYDOWN) {
        // Ctrl+C copies the selected rows whole.
        const auto &key = *reinterpret_cast<const NMLVKEYDOWN *>(lParam);
        // GetKeyState is negative while the key is down. Other keys are also reported as answered,
        // with result 0.
        if (key.wVKey == 'C' && GetKeyState(VK_CONTROL) < 0 && data->dialog)
            CopyToClipboard(header.hwndFrom, Widen(ListSelectionText(*data->dialog, data->listId)));
        result = 0;
        return true;
    }
    if (header.code == LVN_GETDISPINFOW) {
        LVITEMW &item = reinterpret_cast<NMLVDISPINFOW *>(lParam)->item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            // A row outside the announced count, or a source without a text callback, gives an
            // empty cell, so the callback only sees rows from 0 to rowCount - 1. The column is
            // passed on unchecked.
            data->cell = item.iItem >= 0 && item.iItem < data->rowCount && data->rows.text
                             ? Widen(ShownText(data->rows.text(item.iItem, item.iSubItem)))
                             : std::wstring();
            // wcsncpy writes no null when the text fills the buffer, hence the explicit one. With
            // cchTextMax 260, at most 259 characters are shown.
            std::wcsncpy(item.pszText, data->cell.c_str(), static_cast<std::size_t>(item.cchTextMax - 1));
            item.pszText[item.cchTextMax - 1] = L'\0';
        }
        result = 0;
        return true;
    }
    auto &draw = *reinterpret_cast<NMLVCUSTOMDRAW *>(lParam);
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Without this answer the control would not send the per-item stage, and no row could get
        // its colour.
        result = CDRF_NOTIFYITEMDRAW;
        return true;
    }
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && data->rows.textColour) {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec);
        // A row without a colour keeps the one the control has already put in clrText.
        if (const std::optional<Colour> c = data->rows.textColour(row))
            draw.clrText = RGB(c->r, c->g, c->b);
    }
    result = CDRF_DODEFAULT;
    return true;
}

} // namespace win32

namespace {

// The class check makes an id of another kind of control count as no list, so list messages never
// reach a button or an edit field.
HWND ListOf(const Dialog &dialog, int id) {
    HWND hwnd = dialog.impl().Control(id);
    wchar_t name[32] = {};
    if (!hwnd || !GetClassNameW(hwnd, name, 32) || std::wstring_view(name) != WC_LISTVIEWW)
        return nullptr;
    return hwnd;
}

// LVM_GETCOUNTPERPAGE counts fully visible rows only. With top row 90 and 10 per page, 100 rows
// are at the end (90 + 10 >= 100) but 101 are not. An empty list counts as at the end.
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
    // Only the first call attaches data and subclass; later calls reuse them and replace columns
    // and row source.
    if (!data) {
        data = new win32::ListData;
        SetPropW(list, win32::kDataProperty, data);
        SetWindowSubclass(list, win32::ListSubclass, win32::kSubclassId, 0);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
                     LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    }
    // Deletes the first column until the control reports that none is left.
    while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
    }
    data->captions.clear();
    data->dialog = &dialog;
    data->listId = listId;
    data->rows = std::move(rows);
    // The new source starts with no rows, so the caller has to announce them with ListSetRowCount.
    data->rowCount = 0;
    SendMessageW(list, LVM_SETITEMCOUNT, 0, 0);
    const win32::BaseUnits units = dialog.impl().units;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring caption = win32::Widen(ShownText(columns[i].caption));
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = caption.data();
        // Widths are given in dialog units, four to a base unit: width 40 with a base width of 7
        // gives 70 pixels.
        column.cx = MulDiv(columns[i].width, units.width, 4);
        column.iSubItem = static_cast<int>(i);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        data->captions.push_back(columns[i].caption);
    }
}

// removedAtTop says how many of the old rows went from the start, so that selection and view can
// stay on the same content. Everything that depends on the old count is read before the new one is
// set.
void ListSetRowCount(Dialog &dialog, int listId, int rowCount, bool followEnd, int removedAtTop) {
    HWND list = ListOf(dialog, listId);
    win32::ListData *data = win32::DataOf(list);
    if (!data)
        return;
    rowCount = std::max(rowCount, 0);
    removedAtTop = std::clamp(removedAtTop, 0, data->rowCount);
    // Fewer rows than the removal explains means the content was replaced. From 100 rows with 10
    // removed, a count of 95 means 5 were appended, while 50 drops the selection.
    const bool cleared = rowCount < data->rowCount - removedAtTop;
    const bool follow = followEnd && LastRowInView(list, data->rowCount);
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    // A virtual list keeps its selection by row number: it moves up with the rows that went.
    const std::vector<int> selected = cleared ? std::vector<int>{} : ListSelectedRows(dialog, listId);
    data->rowCount = rowCount;
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(data->rowCount),
                 LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    if (removedAtTop > 0 || cleared) {
        std::vector<int> kept;
        // With 10 rows removed, selected row 12 becomes row 2, and row 5 is dropped because it is
        // gone.
        for (int row : selected)
            if (row - removedAtTop >= 0)
                kept.push_back(row - removedAtTop);
        ListSelectRows(dialog, listId, kept);
    }
    if (follow && data->rowCount > 0) {
        // Follows only if the end was in view before the change, so a user who has scrolled up is
        // not pulled down.
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(data->rowCount - 1), FALSE);
    } else if (removedAtTop > 0 && top > 0) {
        // The rows in view moved up: scroll back to them.
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        const int rowHeight = std::max<int>(item.bottom - item.top, 1);
        // A negative distance scrolls up, in pixels. With top row 20, 5 rows removed and a height
        // of 17, it moves -85 and row 15 comes to the top. The minimum stops at the first row when
        // the rows in view were removed themselves.
        SendMessageW(list, LVM_SCROLL, 0, -std::min(removedAtTop, top) * rowHeight);
    }
    InvalidateRect(list, nullptr, FALSE); // the rows' texts may all have moved
}

std::vector<int> ListSelectedRows(const Dialog &dialog, int listId) {
    std::vector<int> rows;
    HWND list = ListOf(dialog, listId);
    if (!list)
        return rows;
    for (int row = -1;;) {
        // The search starts after the given row, so -1 begins at row 0 and the result is in
        // ascending order.
        row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0)
            break;
        rows.push_back(row);
    }
    return rows;
}

void ListSelectRows(Dialog &dialog, int listId, const std::vector<int> &rows) {
    HWND list = ListOf(dialog, listId);
    if (!list)
        return;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    // Index -1 addresses all rows, which clears the old selection first. The mask limits the
    // change to the selected state, so the focused row stays as it is.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED;
    for (int row : rows)
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

int ListGetRowCount(const Dialog &dialog, int listId) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    return data ? data->rowCount : 0;
}

int ListGetColumnCount(const Dialog &dialog, int listId) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    return data ? static_cast<int>(data->captions.size()) : 0;
}

// Returns the caption as the caller gave it, not the ShownText form put into the header.
std::string ListGetColumnCaption(const Dialog &dialog, int listId, int column) {
    const win32::ListData *data = win32::DataOf(ListOf(dialog, listId));
    if (!data || column < 0 || column >= static_cast<int>(data->captions.size()))
        return {};
    return data->captions[static_cast<std::size_t>(column)];
}

// Asks the row source directly, without the ShownText step or the length limit that apply to the
// drawn cell.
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
