// Windows, message loops and timers.
#include "platform/win32/w32_forms.h"

#include <algorithm>

#include "platform/win32/w32_native.h"

#include <mmsystem.h>

#include "platform/win32/w32_peers.h"
#include "platform/win32/w32_text.h"

using forms::Control;
using forms::Kind;
using forms::Prop;
using forms::Window;

namespace w32 {

namespace {

const wchar_t formClass[] = L"TarvicForm";
const DWORD formStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Posted by the activation, so that the window's handler runs once Windows has finished it.
const UINT activatedMessage = WM_APP + 20;

HICON iconOf(HINSTANCE instance, int id, bool smallSize) {
    const int sx = GetSystemMetrics(smallSize ? SM_CXSMICON : SM_CXICON);
    const int sy = GetSystemMetrics(smallSize ? SM_CYSMICON : SM_CYICON);
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, sx, sy, LR_SHARED));
}

void reportGeometry(FormPeer& f) {
    if (IsIconic(f.hwnd))
        return; // keep the last normal place, not the minimized one
    const FormsContext& x = *f.context;
    RECT r{};
    GetWindowRect(f.hwnd, &r);
    f.window->userMoved(forms::twipsOf(r.left, x.tppX), forms::twipsOf(r.top, x.tppY),
                        forms::twipsOf(r.right - r.left, x.tppX), forms::twipsOf(r.bottom - r.top, x.tppY));
}

// ---- the form's messages, one handler each ------------------------------------

void onCommand(FormPeer& f, int id, int code, HWND from) {
    if (!from) {
        menuCommand(f, id, code);
        return;
    }
    ControlPeer* p = controlPeerOf(from);
    if (p && GetParent(from) == f.hwnd && f.context->echo == 0)
        controlNotified(*p, code);
}

void onTimer(FormPeer& f, int id) {
    Control* t = f.window->find(id);
    if (t && t->kind == Kind::Timer)
        t->timerTick();
}

void onSize(FormPeer& f, WPARAM how) {
    if (how == SIZE_MINIMIZED)
        f.window->userState(forms::WindowState::Minimized);
    else if (how == SIZE_RESTORED)
        f.window->userState(forms::WindowState::Normal);
    reportGeometry(f);
}

// The window's own handler last: it may unload the window.
void onActivate(FormPeer& f, WPARAM how) {
    if (LOWORD(how) != WA_INACTIVE) {
        PostMessageW(f.hwnd, activatedMessage, 0, 0);
        return;
    }
    HWND focus = GetFocus();
    if (focus && IsChild(f.hwnd, focus))
        f.focus = focus;
    f.window->userActivate(false);
}

// Like a dialog: the focus goes back to a control, at first the first one in tab order.
void onSetFocus(FormPeer& f) {
    HWND to = f.focus && IsChild(f.hwnd, f.focus) && IsWindowEnabled(f.focus) && IsWindowVisible(f.focus)
                  ? f.focus
                  : GetNextDlgTabItem(f.hwnd, nullptr, FALSE);
    if (to)
        SetFocus(to);
}

LRESULT onEraseBackground(FormPeer& f, HDC dc) {
    RECT r{};
    GetClientRect(f.hwnd, &r);
    OwnedGdiObject brush(CreateSolidBrush(colourOf(f.window->backColor)));
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
    return 1;
}

LRESULT onCtlColor(FormPeer& f, UINT m, WPARAM wp, LPARAM lp) {
    const LRESULT brush = DefWindowProcW(f.hwnd, m, wp, lp);
    ControlPeer* p = controlPeerOf(reinterpret_cast<HWND>(lp));
    return p ? paintColours(*p, reinterpret_cast<HDC>(wp), brush) : brush;
}

void onHScroll(FormPeer& f, WPARAM wp, HWND from) {
    ControlPeer* p = controlPeerOf(from);
    if (p && GetParent(from) == f.hwnd && f.context->echo == 0)
        controlScrolled(*p, LOWORD(wp), static_cast<short>(HIWORD(wp)));
}

// A popup has no frame to add and no taskbar button; a window without a
// system menu has no close, minimize or maximize box either.
DWORD styleOf(const Window& w) {
    if (w.popup) return WS_POPUP;
    const DWORD base = w.systemMenu ? formStyle : DWORD{WS_OVERLAPPED | WS_CAPTION};
    return w.sizable ? base | WS_THICKFRAME | WS_MAXIMIZEBOX : base;
}

LRESULT onMessage(FormPeer& f, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_HSCROLL:
        onHScroll(f, wp, reinterpret_cast<HWND>(lp));
        return 0;
    case WM_COMMAND:
        onCommand(f, LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_TIMER:
        onTimer(f, static_cast<int>(wp));
        return 0;
    case WM_CLOSE:
        f.window->userClose();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE; // nothing here is worth holding a log off or shutdown for
    case WM_ENDSESSION:
        // After this the process may be ended at any moment, without WM_CLOSE.
        if (wp)
            f.window->userSessionEnd();
        return 0;
    case WM_SETCURSOR:
        return setControlCursor(reinterpret_cast<HWND>(wp)) ? TRUE : DefWindowProcW(f.hwnd, m, wp, lp);
    case WM_SIZE:
        onSize(f, wp);
        return 0;
    case WM_MOVE:
        reportGeometry(f);
        return 0;
    case WM_ACTIVATE: {
        const HWND h = f.hwnd;
        onActivate(f, wp);
        return DefWindowProcW(h, m, wp, lp);
    }
    case WM_SETFOCUS:
        onSetFocus(f);
        return 0;
    case WM_ERASEBKGND:
        if (f.window->backColor < 0)
            return DefWindowProcW(f.hwnd, m, wp, lp);
        return onEraseBackground(f, reinterpret_cast<HDC>(wp));
    case activatedMessage:
        f.window->userActivate(true);
        return 0;
    case MM_MCINOTIFY:
        clipNotified(f, wp);
        return 0;
    case WM_MOUSEMOVE:
        f.window->userMouseMove();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        return onCtlColor(f, m, wp, lp);
    default:
        return DefWindowProcW(f.hwnd, m, wp, lp);
    }
}

LRESULT CALLBACK formProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCREATE) {
        auto* f = static_cast<FormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        f->hwnd = h;
        NativeWindow(h).setUserData(f);
    }
    auto* f = reinterpret_cast<FormPeer*>(NativeWindow(h).userData());
    return f ? onMessage(*f, m, wp, lp) : DefWindowProcW(h, m, wp, lp);
}

} // namespace

FormPeer* formPeerOf(HWND h) {
    // Our windows are those of our class on this thread.
    if (!h || GetWindowThreadProcessId(h, nullptr) != GetCurrentThreadId() ||
        GetClassLongPtrW(h, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&formProc))
        return nullptr;
    return reinterpret_cast<FormPeer*>(NativeWindow(h).userData());
}

Win32Forms::Win32Forms(HINSTANCE instance) : context_(std::make_unique<FormsContext>()) {
    FormsContext& x = *context_;
    x.instance = instance;
    InitCommonControls();
    HDC dc = GetDC(nullptr);
    const int dpiX = std::max(GetDeviceCaps(dc, LOGPIXELSX), 1);
    x.dpiY = std::max(GetDeviceCaps(dc, LOGPIXELSY), 1);
    ReleaseDC(nullptr, dc);
    x.tppX = std::max(1440 / dpiX, 1);
    x.tppY = std::max(1440 / x.dpiY, 1);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = formProc;
    wc.hInstance = instance;
    // A window without an icon of its own shows the program's, resource 1 by convention.
    wc.hIcon = iconOf(instance, 1, false);
    wc.hIconSm = iconOf(instance, 1, true);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = formClass;
    RegisterClassExW(&wc); // a second backend finds it registered already
}

Win32Forms::~Win32Forms() {
    while (!forms_.empty())
        destroyWindow(*forms_.back()->window);
}

int Win32Forms::twipsPerPixelX() { return context_->tppX; }
int Win32Forms::twipsPerPixelY() { return context_->tppY; }

HWND Win32Forms::handleOf(const Window& w) {
    return w.peer ? static_cast<const FormPeer*>(w.peer)->hwnd : nullptr;
}

HWND Win32Forms::handleOf(const Control& c) {
    if (c.kind == Kind::TrayIcon)
        return trayWindowOf(c);
    return c.peer ? static_cast<const ControlPeer*>(c.peer)->hwnd : nullptr;
}

std::uintptr_t Win32Forms::nativeHandle(const Window& w) {
    return reinterpret_cast<std::uintptr_t>(handleOf(w));
}

// ---- windows ----------------------------------------------------------------

void Win32Forms::createWindow(Window& w) {
    const FormsContext& x = *context_;
    auto owned = std::make_unique<FormPeer>();
    FormPeer& f = *owned;
    f.context = context_.get();
    f.window = &w;
    forms_.push_back(std::move(owned));
    w.peer = &f;

    rebuildMenu(f);
    const DWORD style = styleOf(w);
    const DWORD exStyle = w.popup ? DWORD{WS_EX_TOOLWINDOW} : 0;
    RECT rc{0, 0, x.pxX(w.clientWidth), x.pxY(w.clientHeight)};
    AdjustWindowRectEx(&rc, style, f.menu != nullptr, exStyle);
    const bool placed = w.left() != 0 || w.top() != 0 || w.popup;
    int left = placed ? x.pxX(w.left()) : static_cast<int>(CW_USEDEFAULT);
    int top = placed ? x.pxY(w.top()) : static_cast<int>(CW_USEDEFAULT);
    const auto centre = [&](int width, int height) {
        left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
        top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    };
    if (w.centred)
        centre(static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top));
    // An owned window has no taskbar button; its owner is never shown.
    if (!w.inTaskbar)
        f.hiddenOwner = CreateWindowExW(0, formClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, x.instance,
                                        nullptr);
    CreateWindowExW(exStyle, formClass, widen(w.caption()).c_str(), style, left, top, rc.right - rc.left,
                    rc.bottom - rc.top, f.hiddenOwner, f.menu, x.instance, &f);
    if (!f.hwnd) {
        if (f.hiddenOwner)
            DestroyWindow(f.hiddenOwner);
        forms_.pop_back();
        w.peer = nullptr;
        return;
    }
    // A menu bar that wraps, or a theme's frame, may take more than the estimate allowed for.
    RECT client{};
    GetClientRect(f.hwnd, &client);
    const int dx = x.pxX(w.clientWidth) - client.right, dy = x.pxY(w.clientHeight) - client.bottom;
    if (dx != 0 || dy != 0) {
        const int width = static_cast<int>(rc.right - rc.left) + dx;
        const int height = static_cast<int>(rc.bottom - rc.top) + dy;
        // A centred window is centred at the size it ends with, not at the estimate.
        if (w.centred)
            centre(width, height);
        SetWindowPos(f.hwnd, nullptr, left, top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | (w.centred ? 0u : UINT{SWP_NOMOVE}));
    }
    if (w.iconId != 0) {
        // The caption wants the icon's own small image, not the large one squeezed.
        if (HICON big = iconOf(x.instance, w.iconId, false))
            SendMessageW(f.hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        if (HICON little = iconOf(x.instance, w.iconId, true))
            SendMessageW(f.hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(little));
    }
    for (const auto& c : w.controls())
        createControl(f, *c);
    if (!w.enabled())
        EnableWindow(f.hwnd, FALSE);
    if (w.topmost())
        windowChanged(w, Prop::Topmost);
    reportGeometry(f);
}

void Win32Forms::destroyWindow(Window& w) {
    auto* f = static_cast<FormPeer*>(w.peer);
    if (!f)
        return;
    // The peers go now; messages that DestroyWindow still sends find none.
    NativeWindow(f->hwnd).setUserData(nullptr);
    // The tooltip's hooks sit on top of ours: they come off first.
    if (f->tooltip) {
        DestroyWindow(f->tooltip);
        f->tooltip = nullptr;
    }
    unhookControls(*f);
    for (const auto& c : w.controls())
        if (c->kind == Kind::TrayIcon)
            destroyTray(*c);
    DestroyWindow(f->hwnd); // destroys the menu with it
    if (f->hiddenOwner)
        DestroyWindow(f->hiddenOwner);
    w.peer = nullptr;
    // DestroyWindow sends messages that may have changed the list.
    forms_.erase(std::remove_if(forms_.begin(), forms_.end(),
                                [&](const auto& peer) { return peer->window == &w; }),
                 forms_.end());
}

void Win32Forms::windowChanged(Window& w, Prop p) {
    auto* f = static_cast<FormPeer*>(w.peer);
    if (!f)
        return;
    const HWND h = f->hwnd;
    switch (p) {
    case Prop::Caption:
        NativeWindow(h).setText(w.caption());
        break;
    case Prop::Geometry:
        if (w.popup && w.width() > 0)
            SetWindowPos(h, nullptr, context_->pxX(w.left()), context_->pxY(w.top()), context_->pxX(w.width()),
                         context_->pxY(w.height()), SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(h, nullptr, context_->pxX(w.left()), context_->pxY(w.top()), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case Prop::State:
        if (!IsWindowVisible(h))
            break;
        if (w.state() == forms::WindowState::Minimized)
            ShowWindow(h, SW_MINIMIZE);
        else if (IsIconic(h))
            ShowWindow(h, SW_RESTORE);
        break;
    case Prop::Topmost:
        SetWindowPos(h, w.topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    case Prop::Enabled:
        EnableWindow(h, w.enabled() ? TRUE : FALSE);
        break;
    case Prop::Focus:
        if (IsWindowVisible(h))
            SetForegroundWindow(h);
        break;
    default:
        break;
    }
}

void Win32Forms::controlChanged(Control& c, Prop p) {
    auto* f = static_cast<FormPeer*>(c.window.peer);
    if (!f)
        return;
    if (c.kind == Kind::TrayIcon) {
        trayChanged(*f, c);
        return;
    }
    if (c.kind == Kind::MenuTop || c.kind == Kind::MenuItem) {
        if (p == Prop::Caption || p == Prop::Enabled || p == Prop::Visible || p == Prop::Checked)
            rebuildMenu(*f);
        return;
    }
    w32::controlChanged(*f, c, p);
}

void Win32Forms::showWindow(Window& w, bool show) {
    auto* f = static_cast<FormPeer*>(w.peer);
    if (!f)
        return;
    const NativeWindow form(f->hwnd);
    if (!show) {
        form.show(SW_HIDE);
        return;
    }
    if (w.owner && (form.style() & WS_MINIMIZEBOX)) {
        // A modal window is not minimized alone; it stays above an owner the user can see, and
        // keeps a taskbar button of its own while the owner is hidden.
        HWND owner = handleOf(*w.owner);
        if (owner && IsWindowVisible(owner))
            SetWindowLongPtrW(f->hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        form.setStyle(form.style() & ~DWORD{WS_MINIMIZEBOX});
        SetWindowPos(f->hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (w.popup) {
        // Opened from the tray, the program is in the background: the popup must still take the focus.
        form.show(SW_SHOW);
        SetForegroundWindow(f->hwnd);
        return;
    }
    const bool minimized = w.state() == forms::WindowState::Minimized;
    // A window restored while hidden comes back in its normal place, not as an icon.
    form.show(minimized ? SW_SHOWMINNOACTIVE : IsIconic(f->hwnd) ? SW_RESTORE : SW_SHOW);
    UpdateWindow(f->hwnd);
}

int Win32Forms::messageBox(Window* owner, const std::string& text, const std::string& title,
                           unsigned flags) {
    return MessageBoxW(owner ? handleOf(*owner) : nullptr, widen(text).c_str(), widen(title).c_str(), flags);
}

// ---- loops and timers -----------------------------------------------------------

void Win32Forms::dispatch(MSG& msg) {
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        // Enter presses the focused button, else the window's default one; Esc its cancel button.
        if (pressedByKey(msg))
            return;
        HWND top = msg.hwnd;
        while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) && GetParent(top))
            top = GetParent(top);
        const FormPeer* f = formPeerOf(top);
        if (f && f->window->userKey(msg.wParam == VK_RETURN ? Window::Key::Enter : Window::Key::Escape))
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        return;
    }
    if (msg.hwnd) {
        HWND top = msg.hwnd;
        while ((GetWindowLongW(top, GWL_STYLE) & WS_CHILD) && GetParent(top))
            top = GetParent(top);
        if (formPeerOf(top) && IsDialogMessageW(top, &msg))
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32Forms::runModal(Window& w) {
    MSG msg;
    while (!ended_ && w.loaded() && w.visible()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            ended_ = true;
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the loops outside
            return;
        }
        if (got < 0)
            return;
        dispatch(msg);
    }
}

void Win32Forms::doEvents() {
    MSG msg;
    while (!ended_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ended_ = true;
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        dispatch(msg);
    }
}

int Win32Forms::run() {
    MSG msg;
    while (!ended_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            ended_ = true;
            return static_cast<int>(msg.wParam);
        }
        if (got < 0)
            return 1;
        dispatch(msg);
    }
    return 0;
}

void Win32Forms::quit() {
    if (ended_)
        return;
    ended_ = true;
    PostQuitMessage(0);
}

void Win32Forms::pointer(int& x, int& y) {
    POINT p{};
    GetCursorPos(&p);
    x = p.x;
    y = p.y;
}

int Win32Forms::screenWidthPixels() { return GetSystemMetrics(SM_CXSCREEN); }
int Win32Forms::screenHeightPixels() { return GetSystemMetrics(SM_CYSCREEN); }

void Win32Forms::startTimer(Control& timer) {
    HWND h = handleOf(timer.window);
    if (h && timer.interval() > 0)
        SetTimer(h, static_cast<UINT_PTR>(timer.id), static_cast<UINT>(timer.interval()), nullptr);
}

void Win32Forms::stopTimer(Control& timer) {
    HWND h = handleOf(timer.window);
    if (h)
        KillTimer(h, static_cast<UINT_PTR>(timer.id));
}

} // namespace w32
