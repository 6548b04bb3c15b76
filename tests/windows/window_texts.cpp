// The texts of the installer's pages, for a test that looks at how they are shown: lists
// every visible static text control of the top-level dialogs whose title holds the given
// words, and makes one such control larger or gives it back its size. Made larger, a
// control shows whatever of its text did not fit, in the room added.
//   window_texts list TITLE_WORDS     one line per control, in UTF-8:
//                                     HANDLE x,y wxh wrap|line: text
//                                     (on the screen, in pixels; "wrap" for a text broken
//                                     into lines, which grows downwards, "line" for one
//                                     line, which grows to the right; the text's line
//                                     breaks written as |). Exits with 1 with no dialog.
//   window_texts grow HANDLE PIXELS   makes the control that much taller (wrap) or wider
//                                     (line), repaints it and prints the room added, as
//                                     far as the control's parent shows it, as x,y wxh
//                                     on the screen, the sibling it came after (0: none),
//                                     for size, and the text caret of the control's
//                                     dialog, x,y wxh on the screen (0,0 0x0: none)
//   window_texts size HANDLE W H AFTER
//                                     gives the control that size and its place after the
//                                     sibling AFTER (0: before all), and repaints its dialog
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 4 + 1, '\0');
    bytes.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()),
                                                         bytes.data(), int(bytes.size()), nullptr,
                                                         nullptr)));
    return bytes;
}

// How a static control of that style shows its text: broken into lines, on one line, or
// not at all (pictures, frames).
enum class Layout { none, wrap, line };
Layout TextLayout(LONG style) {
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
        // Shortened with an ellipsis, the text keeps to one line.
        return (style & SS_ELLIPSISMASK) ? Layout::line : Layout::wrap;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: return Layout::line;
    default: return Layout::none;
    }
}

HWND Handle(const wchar_t* text) {
    return reinterpret_cast<HWND>(std::wcstoull(text, nullptr, 16));
}

unsigned long long Number(HWND window) {
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window));
}

struct Search {
    std::wstring words;
    std::vector<HWND> dialogs;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && ClassName(window) == L"#32770" &&
        WindowText(window).find(search->words) != std::wstring::npos)
        search->dialogs.push_back(window);
    return TRUE;
}

BOOL CALLBACK ReportControl(HWND control, LPARAM) {
    const std::wstring text = WindowText(control);
    const Layout layout = TextLayout(GetWindowLongW(control, GWL_STYLE));
    if (!IsWindowVisible(control) || ClassName(control) != L"Static" || text.empty() ||
        layout == Layout::none)
        return TRUE;
    RECT bounds;
    GetWindowRect(control, &bounds);
    std::wstring shown = text;
    for (wchar_t& c : shown)
        if (c == L'\r' || c == L'\n') c = L'|';
    std::printf("%llx %ld,%ld %ldx%ld %s: %s\n", Number(control), bounds.left, bounds.top,
                bounds.right - bounds.left, bounds.bottom - bounds.top,
                layout == Layout::wrap ? "wrap" : "line", Utf8(shown).c_str());
    return TRUE;
}

int List(const wchar_t* words) {
    Search search{words, {}};
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
    for (HWND dialog : search.dialogs) EnumChildWindows(dialog, ReportControl, 0);
    return search.dialogs.empty() ? 1 : 0;
}

// Sizes the control and puts it after the given sibling (HWND_TOP: before all).
void Resize(HWND control, int width, int height, HWND after) {
    SetWindowPos(control, after, 0, 0, width, height, SWP_NOMOVE | SWP_NOACTIVATE);
}

// The text caret of the thread that owns the control, on the screen; empty where there is
// none. The system draws it over the window that has it, blinking, so it may show in a
// neighbour's room without being any part of that neighbour's text.
RECT Caret(HWND control) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &thread) || !thread.hwndCaret)
        return RECT{0, 0, 0, 0};
    RECT caret = thread.rcCaret;
    MapWindowPoints(thread.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
    return caret;
}

int Grow(HWND control, int pixels) {
    RECT bounds;
    if (!GetWindowRect(control, &bounds)) return 1;
    const bool wrap = TextLayout(GetWindowLongW(control, GWL_STYLE)) == Layout::wrap;
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // On top of its neighbours, so that they cannot paint over what it shows.
    const HWND before = GetWindow(control, GW_HWNDPREV);
    Resize(control, width + (wrap ? 0 : pixels), height + (wrap ? pixels : 0), HWND_TOP);
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The room added, as far as the dialog (or page) around the control shows it.
    RECT added = wrap ? RECT{bounds.left, bounds.bottom, bounds.right, bounds.bottom + pixels}
                      : RECT{bounds.right, bounds.top, bounds.right + pixels, bounds.bottom};
    RECT parent;
    GetClientRect(GetParent(control), &parent);
    MapWindowPoints(GetParent(control), nullptr, reinterpret_cast<POINT*>(&parent), 2);
    if (!IntersectRect(&added, &added, &parent)) added = RECT{0, 0, 0, 0};
    const RECT caret = Caret(control);
    std::printf("%ld,%ld %ldx%ld %llx %ld,%ld %ldx%ld\n", added.left, added.top,
                added.right - added.left, added.bottom - added.top, Number(before), caret.left,
                caret.top, caret.right - caret.left, caret.bottom - caret.top);
    return 0;
}

int Size(HWND control, int width, int height, HWND after) {
    if (!IsWindow(control)) return 1;
    Resize(control, width, height, after ? after : HWND_TOP);
    RedrawWindow(GetParent(control), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    // Places and sizes in the screen's pixels, as the dialog has them.
    SetProcessDPIAware();
    const std::wstring command = count > 1 ? arguments[1] : L"";
    int status = 2;
    if (command == L"list" && count == 3)
        status = List(arguments[2]);
    else if (command == L"grow" && count == 4)
        status = Grow(Handle(arguments[2]), _wtoi(arguments[3]));
    else if (command == L"size" && count == 6)
        status = Size(Handle(arguments[2]), _wtoi(arguments[3]), _wtoi(arguments[4]),
                      Handle(arguments[5]));
    else
        std::fprintf(
            stderr,
            "usage: window_texts list WORDS | grow HANDLE PIXELS | size HANDLE W H AFTER\n");
    std::fflush(stdout);
    return status;
}
