// What the real windows must add to the shared rules: handles, ids, menus, states.
#include <gtest/gtest.h>

#include "platform/win32/w32_forms.h"

#include <commctrl.h>

#include <vector>

using forms::Control;
using forms::Kind;
using forms::Rect;
using forms::Window;

namespace {

BOOL CALLBACK findTooltip(HWND h, LPARAM found) {
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    if (lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = h;
    return FALSE;
}

class Win32Forms : public ::testing::Test {
protected:
    w32::Win32Forms backend{GetModuleHandleW(nullptr)};
    forms::Toolkit toolkit{backend};
    Window form{toolkit, "Form1", "Tarvic"};

    Win32Forms() {
        form.clientWidth = 4800;
        form.clientHeight = 3600;
    }
    ~Win32Forms() override {
        form.unload();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    HWND hwnd() const { return w32::Win32Forms::handleOf(form); }
    int px(int twips) { return twips / backend.twipsPerPixelX(); }
    void pump() {
        for (int i = 0; i < 5; ++i) {
            toolkit.doEvents();
            Sleep(10);
        }
    }
};

TEST_F(Win32Forms, TwipsPerPixelFollowTheDisplay) {
    HDC dc = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(backend.twipsPerPixelX(), 1440 / dpiX);
    EXPECT_EQ(backend.twipsPerPixelY(), 1440 / dpiY);
}

TEST_F(Win32Forms, ControlsCarryTheirIdsAndSitInTheirFrame) {
    Control& frame = form.add(110, Kind::Frame, "Frame1", Rect{600, 900, 3000, 1500}, "Rest");
    Control& inner = form.add(111, Kind::Button, "Command3", Rect{300, 450, 600, 300}, "X");
    inner.container = &frame;
    Control& hidden = form.add(112, Kind::HiddenList, "profilelist", Rect{});
    form.show();
    EXPECT_EQ(GetDlgItem(hwnd(), 110), w32::Win32Forms::handleOf(frame));
    EXPECT_EQ(GetDlgItem(hwnd(), 111), w32::Win32Forms::handleOf(inner));
    EXPECT_EQ(GetDlgCtrlID(w32::Win32Forms::handleOf(inner)), 111);
    EXPECT_EQ(GetParent(w32::Win32Forms::handleOf(inner)), hwnd());
    EXPECT_EQ(w32::Win32Forms::handleOf(hidden), nullptr);
    RECT r{};
    GetWindowRect(w32::Win32Forms::handleOf(inner), &r);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, px(600 + 300));
    EXPECT_EQ(r.top, px(900 + 450));
    frame.setVisible(false);
    EXPECT_FALSE(IsWindowVisible(w32::Win32Forms::handleOf(inner)));
}

TEST_F(Win32Forms, MenuBarMirrorsItemsAndReportsChoices) {
    Control& top = form.add(900, Kind::MenuTop, "op", Rect{}, "Option");
    Control& item = form.add(901, Kind::MenuItem, "strtup", Rect{}, "StartUp");
    Control& other = form.add(902, Kind::MenuItem, "ar", Rect{}, "AutoReboot");
    item.container = other.container = &top;
    int chosen = 0;
    item.onClick = [&] { ++chosen; };
    form.show();
    HMENU bar = GetMenu(hwnd());
    ASSERT_NE(bar, nullptr);
    item.setChecked(true);
    other.setEnabled(false);
    bar = GetMenu(hwnd());
    EXPECT_TRUE(GetMenuState(bar, 901, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar, 902, MF_BYCOMMAND) & MF_GRAYED);
    SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(901, 0), 0);
    SendMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(902, 0), 0);
    EXPECT_EQ(chosen, 1);
}

TEST_F(Win32Forms, StateTopmostAndCaptionReachTheWindow) {
    form.show();
    form.setCaption("シャットダウンタイマー");
    wchar_t text[64] = {};
    GetWindowTextW(hwnd(), text, 64);
    EXPECT_STREQ(text, L"シャットダウンタイマー");
    form.setTopmost(true);
    EXPECT_TRUE(GetWindowLongW(hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    form.setState(forms::WindowState::Minimized);
    pump();
    EXPECT_TRUE(IsIconic(hwnd()));
    ShowWindow(hwnd(), SW_RESTORE); // the user restores it
    pump();
    EXPECT_EQ(form.state(), forms::WindowState::Normal);
}

TEST_F(Win32Forms, EnterPressesTheFocusedButton) {
    Control& cancel = form.add(101, Kind::Button, "Command1", Rect{450, 525, 1995, 375}, "CANCEL");
    int clicks = 0;
    cancel.onClick = [&] { ++clicks; };
    form.show();
    cancel.setFocus();
    PostMessageW(w32::Win32Forms::handleOf(cancel), WM_KEYDOWN, VK_RETURN, 1);
    pump();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Win32Forms, EachTooltipIsOneToolOfTheWindow) {
    Control& combo = form.add(101, Kind::DropDownList, "Combo1", Rect{120, 120, 2400, 315});
    combo.setTooltip("OS");
    form.show();
    form.add(102, Kind::Button, "Command3", Rect{120, 600, 600, 300}, "X").setTooltip("Cancel");
    HWND tip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findTooltip, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetWindow(tip, GW_OWNER), hwnd());
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    combo.setTooltip("");
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(Win32Forms, ACheckBoxTallerThanOneLineWrapsItsCaption) {
    struct Case {
        int height; // twips
        bool wraps;
    };
    const std::vector<Case> cases = {{435, true}, {255, false}, {900, true}};
    int id = 120;
    std::vector<std::pair<Control*, bool>> boxes;
    for (const Case& k : cases) {
        Control& box = form.add(id, Kind::CheckBox, "Check1", Rect{120, 120 + 1000 * (id - 120), 915, k.height},
                                "Show in taskbar");
        boxes.emplace_back(&box, k.wraps);
        ++id;
    }
    form.show();
    for (const auto& [box, wraps] : boxes) {
        SCOPED_TRACE(box->rect().height);
        const auto style = static_cast<DWORD>(GetWindowLongW(w32::Win32Forms::handleOf(*box), GWL_STYLE));
        EXPECT_EQ((style & BS_MULTILINE) != 0, wraps);
    }
    boxes.front().first->move(Rect{120, 120, 915, 255});
    EXPECT_FALSE(GetWindowLongW(w32::Win32Forms::handleOf(*boxes.front().first), GWL_STYLE) & BS_MULTILINE);
}

TEST_F(Win32Forms, AComboPaintsItsEditFieldInItsOwnColours) {
    Control& combo = form.add(101, Kind::EditCombo, "Combo2", Rect{120, 120, 855, 315});
    combo.foreColor = 0xFF0000;
    combo.backColor = 0x00FFFF;
    form.show();
    HWND h = w32::Win32Forms::handleOf(combo);
    HWND edit = FindWindowExW(h, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    HDC dc = GetDC(edit);
    const auto brush = SendMessageW(h, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(GetTextColor(dc), COLORREF{0xFF0000});
    EXPECT_EQ(GetBkColor(dc), COLORREF{0x00FFFF});
    LOGBRUSH lb{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(brush), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, COLORREF{0x00FFFF});
    ReleaseDC(edit, dc);
}

TEST_F(Win32Forms, AWindowRestoredWhileHiddenComesBackNormal) {
    form.show();
    form.setState(forms::WindowState::Minimized);
    pump();
    form.hide();
    form.setState(forms::WindowState::Normal);
    form.show();
    pump();
    EXPECT_TRUE(IsWindowVisible(hwnd()));
    EXPECT_FALSE(IsIconic(hwnd()));
}

TEST_F(Win32Forms, ShownWindowFocusesItsFirstControlAndGetsItBack) {
    form.add(101, Kind::Label, "Pbar", Rect{360, 120, 2295, 255}, "****");
    Control& first = form.add(102, Kind::Button, "Command1", Rect{450, 525, 1995, 375}, "CANCEL");
    Control& second = form.add(103, Kind::Button, "Command2", Rect{450, 1025, 1995, 375}, "OK");
    form.show();
    SetForegroundWindow(hwnd());
    SetFocus(hwnd());
    pump();
    EXPECT_EQ(GetFocus(), w32::Win32Forms::handleOf(first));
    SetFocus(w32::Win32Forms::handleOf(second));
    SendMessageW(hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(hwnd());
    EXPECT_EQ(GetFocus(), w32::Win32Forms::handleOf(second));
}

TEST_F(Win32Forms, AModalWindowIsOwnedByItsOwnerAndCannotBeMinimizedAlone) {
    Window dialog{toolkit, "bootdrv", "Select Boot Drive"};
    dialog.clientWidth = 3855;
    dialog.clientHeight = 1515;
    Control& tick = dialog.add(201, Kind::Timer, "Timer1", Rect{});
    tick.setInterval(50);
    HWND owner = nullptr;
    LONG style = 0;
    tick.onTimer = [&] {
        owner = GetWindow(w32::Win32Forms::handleOf(dialog), GW_OWNER);
        style = GetWindowLongW(w32::Win32Forms::handleOf(dialog), GWL_STYLE);
        dialog.unload();
    };
    form.show();
    dialog.showModal(&form);
    EXPECT_EQ(owner, hwnd());
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(IsWindowEnabled(hwnd()));
}

TEST_F(Win32Forms, AFrameLiesAboveTheButtonsMadeBeforeItAndBelowWhatItHolds) {
    Control& under = form.add(101, Kind::Button, "Command1(0)", Rect{120, 1560, 1095, 320}, "Set default");
    Control& frame = form.add(110, Kind::Frame, "Frame1", Rect{0, 1440, 3615, 480}, "REST TIME");
    Control& rest = form.add(111, Kind::Label, "Label8", Rect{120, 195, 435, 240}, "Rest");
    rest.container = &frame;
    form.show();
    // Position from the top of the z-order, which decides what paints over what.
    const auto depth = [&](const Control& c) {
        int n = 0;
        for (HWND h = GetWindow(hwnd(), GW_CHILD); h && h != w32::Win32Forms::handleOf(c); h = GetWindow(h, GW_HWNDNEXT))
            ++n;
        return n;
    };
    EXPECT_LT(depth(rest), depth(frame));
    EXPECT_LT(depth(frame), depth(under));
}

TEST_F(Win32Forms, PopupHasNoFrameNoTaskbarButtonAndTakesItsSize) {
    Window popup{toolkit, "Rpop", "Rpop"};
    popup.popup = true;
    popup.clientWidth = 3000;
    popup.clientHeight = 600;
    popup.load();
    HWND h = w32::Win32Forms::handleOf(popup);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_BORDER), 0);
    EXPECT_NE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    const int tpp = backend.twipsPerPixelX();
    popup.setLeft(10 * tpp);
    popup.setTop(20 * backend.twipsPerPixelY());
    popup.setSize(200 * tpp, 50 * backend.twipsPerPixelY());
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 50);
    popup.unload();
}

TEST_F(Win32Forms, TrayIconHasItsWindowOnlyWhileShownInTheTray) {
    Control& icon = form.add(40, Kind::TrayIcon, "Tray1", Rect{}, "Tarvic");
    icon.setVisible(false);
    form.load();
    EXPECT_EQ(w32::Win32Forms::handleOf(icon), nullptr);
    icon.setVisible(true);
    HWND h = w32::Win32Forms::handleOf(icon);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(IsWindowVisible(h));
    form.unload();
    EXPECT_FALSE(IsWindow(h));
}

} // namespace

namespace {

TEST_F(Win32Forms, ASizableWindowKeepsItsClientAreaAndItsScrollBarTheModelsRange) {
    form.sizable = true;
    Control& bar = form.add(301, Kind::HScrollBar, "HScroll1", Rect{60, 960, 2775, 255});
    bar.scrollMax = 1439;
    bar.largeChange = 30;
    bar.setValue(90);
    form.show();
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(client.right, px(4800));
    EXPECT_EQ(client.bottom, px(3600));
    HWND h = w32::Win32Forms::handleOf(bar);
    wchar_t cls[32] = {};
    GetClassNameW(h, cls, 32);
    EXPECT_EQ(lstrcmpiW(cls, L"ScrollBar"), 0);
    EXPECT_EQ(GetDlgCtrlID(h), 301);
    int low = -1, high = -1;
    GetScrollRange(h, SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1439);
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 90);
    // The keyboard reaches the bar through the window's own loop: Page Down is one large step.
    int heard = 0;
    bar.onChange = [&] { heard = bar.value(); };
    PostMessageW(h, WM_KEYDOWN, VK_NEXT, 1);
    pump();
    EXPECT_EQ(heard, 120);
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 120);
}

} // namespace

namespace {

TEST_F(Win32Forms, AFontTakesItsFractionalSizeToTheNearestPixelAndItsUnderline) {
    Control& label = form.add(401, Kind::Label, "Label1", Rect{120, 120, 1920, 240}, "GET NEW VERSION");
    label.fontSize = 9.75;
    label.underline = true;
    form.show();
    LOGFONTW lf{};
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(w32::Win32Forms::handleOf(label), WM_GETFONT, 0, 0));
    ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0);
    HDC dc = GetDC(nullptr);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(lf.lfHeight, -MulDiv(975, dpiY, 7200)); // 13 pixels at 96 dpi, where 9 pt gives 12
    EXPECT_TRUE(lf.lfUnderline);
}

// With all its menus hidden the first size estimate is off by a menu bar; the end size is centred.
TEST_F(Win32Forms, ACentredWindowWithHiddenMenusOpensInTheMiddleOfTheScreen) {
    Control& menu = form.add(402, Kind::MenuTop, "dsply", Rect{}, "DISPLAY");
    menu.setVisible(false);
    form.centred = true;
    form.show();
    RECT r{};
    GetWindowRect(hwnd(), &r);
    EXPECT_NEAR(r.left + r.right, GetSystemMetrics(SM_CXSCREEN), 1);
    EXPECT_NEAR(r.top + r.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

// The clip lies under the picture box, and the picture box under what it holds.
TEST_F(Win32Forms, AClipUnderAPictureNeverPaintsOverItNorThePictureOverWhatItHolds) {
    Control& picture = form.add(403, Kind::PictureBox, "Picture1", Rect{120, 120, 1935, 1365});
    picture.backColor = 0x0000FF;
    Control& held = form.add(405, Kind::Label, "Image1", Rect{0, 0, 960, 1395});
    held.container = &picture;
    held.backColor = 0x00FF00;
    form.add(404, Kind::MediaClip, "MediaPlayer1", Rect{120, 120, 1905, 1365}, "♪ zelk.dat");
    form.show();
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump();
    HDC dc = GetDC(hwnd());
    // Inside the held control, and in the picture's other half, middle and corner inside the clip's edge.
    const COLORREF inHeld = GetPixel(dc, px(120 + 480), px(120 + 680));
    const COLORREF middle = GetPixel(dc, px(120 + 1440), px(120 + 1365 / 2));
    const COLORREF corner = GetPixel(dc, px(120 + 1905) - 3, px(120) + 3);
    ReleaseDC(hwnd(), dc);
    EXPECT_EQ(inHeld, RGB(0, 255, 0));
    EXPECT_EQ(middle, RGB(255, 0, 0));
    EXPECT_EQ(corner, RGB(255, 0, 0));
}

} // namespace
