// Controls: their native windows made, updated from the model and placed,
// and what they report back.
#include "platform/win32/w32_native.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/w32_peers.h"

using forms::Control;
using forms::Kind;
using forms::Prop;

namespace w32 {

namespace {

// What a control's native window shows of the model.
enum class Shows { Caption, Text, List, Position, Image };
// What the model hears when the user acts on the control.
enum class Hears { Nothing, Click, Check, Text, Pick, Scroll };

// Everything that depends on a control's kind, in one place.
struct Traits {
    const wchar_t* cls = nullptr; // null: the control has no native window
    DWORD style = 0;
    DWORD exStyle = 0;
    WNDPROC proc = nullptr; // ours, in front of the class's
    Shows shows = Shows::Caption;
    Hears hears = Hears::Nothing;
};

// Frames and picture boxes hold other controls.
bool holds(const Control* c) { return c && (c->kind == Kind::Frame || c->kind == Kind::PictureBox); }

Traits traitsOf(const Control& c) {
    if (c.kind == Kind::ImageBox && c.imageId != 0)
        return {L"STATIC", SS_BITMAP | SS_NOTIFY, 0, mouseProc, Shows::Image, Hears::Click};
    switch (c.kind) {
    case Kind::MediaClip:
        // Under a picture it stays under it, also when it paints last.
        return {L"STATIC", SS_CENTER | SS_CENTERIMAGE | WS_CLIPSIBLINGS, WS_EX_STATICEDGE, nullptr, Shows::Caption,
                Hears::Nothing};
    case Kind::Label:
    case Kind::PictureBox:
    case Kind::ImageBox: {
        // A picture box never paints over what it holds.
        const DWORD clip = c.kind == Kind::PictureBox ? DWORD{WS_CLIPSIBLINGS} : 0u;
        const DWORD align = c.centred ? DWORD{SS_CENTER} : DWORD{SS_LEFT};
        const DWORD line = c.singleLine ? DWORD{SS_CENTERIMAGE} : 0u;
        // The thin sunken edge leaves a one-line label its line.
        return {L"STATIC", SS_NOTIFY | align | line | clip, c.border ? DWORD{WS_EX_STATICEDGE} : 0u, mouseProc,
                Shows::Caption, Hears::Click};
    }
    case Kind::Line:
        return {L"STATIC", SS_ETCHEDHORZ, 0, nullptr, Shows::Caption, Hears::Nothing};
    case Kind::Button:
        // Buttons redraw on hover: one under a frame must not paint over it.
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_CLIPSIBLINGS, 0, mouseProc, Shows::Caption,
                Hears::Click};
    case Kind::CheckBox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP | WS_CLIPSIBLINGS, 0, nullptr, Shows::Caption,
                Hears::Check};
    case Kind::OptionButton:
        // Not the auto style: its group would cross frames; the model unchecks the others.
        return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP | WS_CLIPSIBLINGS, 0, nullptr, Shows::Caption,
                Hears::Check};
    case Kind::Frame:
        // Never over the controls it holds.
        return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0, frameProc, Shows::Caption, Hears::Nothing};
    case Kind::TextBox:
        return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, nullptr, Shows::Text, Hears::Text};
    case Kind::DropDownList:
    case Kind::DriveList:
        return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, nullptr, Shows::List, Hears::Pick};
    case Kind::EditCombo:
        return {L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, editComboProc,
                Shows::List, Hears::Pick};
    case Kind::HScrollBar:
        return {L"SCROLLBAR", SBS_HORZ | WS_TABSTOP, 0, nullptr, Shows::Position, Hears::Scroll};
    default:
        return {}; // hidden lists, timers and menus
    }
}

bool inside(const Control& c, const Control& frame) {
    for (const Control* p = c.container; p; p = p->container)
        if (p == &frame)
            return true;
    return false;
}

void placeControl(ControlPeer& p) {
    const Control& c = *p.control;
    const FormsContext& x = *p.context;
    int left = c.rect().left, top = c.rect().top;
    for (const Control* f = c.container; holds(f); f = f->container) {
        left += f->rect().left;
        top += f->rect().top;
    }
    const Traits t = traitsOf(c);
    int height = x.pxY(c.rect().height);
    if (t.shows == Shows::List)
        height += 200; // the drop-down list below the field
    if (c.kind == Kind::Line)
        height = std::max(height, 2);
    NativeWindow(p.hwnd).move(x.pxX(left), x.pxY(top), x.pxX(c.rect().width), height);
    if (t.hears == Hears::Check)
        wrapCaption(p.hwnd, height);
}

void applyEnabledVisible(ControlPeer& p) {
    const NativeWindow w(p.hwnd);
    w.enable(p.control->enabledWithContainers());
    w.show(p.control->visibleWithContainers() ? SW_SHOWNA : SW_HIDE);
}

void updateTooltip(FormPeer& f, ControlPeer& p) {
    if (!f.tooltip) {
        f.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, f.hwnd,
                                    nullptr, f.context->instance, nullptr);
        if (!f.tooltip)
            return;
    }
    std::vector<HWND> tools{p.hwnd};
    if (p.control->kind == Kind::EditCombo)
        if (HWND edit = FindWindowExW(p.hwnd, nullptr, L"Edit", nullptr))
            tools.push_back(edit);
    std::wstring text = widen(p.control->tooltip());
    const ToolTip tip(f.tooltip);
    for (HWND tool : tools) {
        TOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V1_SIZE; // the size NT 4.0's common controls know
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = f.hwnd;
        ti.uId = reinterpret_cast<UINT_PTR>(tool);
        ti.lpszText = text.data();
        if (p.tooltip)
            tip.delTool(ti);
        if (!text.empty())
            tip.addTool(ti);
    }
    p.tooltip = !text.empty();
}

} // namespace

ControlPeer* controlPeerOf(HWND h) {
    // Our controls are the child windows of our windows.
    if (!h || !(NativeWindow(h).style() & WS_CHILD) || !formPeerOf(GetParent(h)))
        return nullptr;
    return reinterpret_cast<ControlPeer*>(NativeWindow(h).userData());
}

void createControl(FormPeer& f, Control& c) {
    const Traits t = traitsOf(c);
    if (!t.cls)
        return;
    auto owned = std::make_unique<ControlPeer>();
    ControlPeer& p = *owned;
    p.context = f.context;
    p.control = &c;
    const std::wstring text = widen(t.shows == Shows::Caption ? c.caption() : c.text());
    p.hwnd = CreateWindowExW(t.exStyle, t.cls, t.shows == Shows::List ? L"" : text.c_str(), WS_CHILD | t.style,
                             0, 0, 0, 0, f.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                             f.context->instance, nullptr);
    if (!p.hwnd)
        return;
    f.controls.push_back(std::move(owned));
    c.peer = &p;
    const NativeWindow w(p.hwnd);
    w.setUserData(&p);
    if (t.proc)
        p.oldProc = w.setProcedure(t.proc);
    // A frame and what it holds lie above the controls made before them, which they may cover.
    if (holds(&c) || holds(c.container))
        SetWindowPos(p.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A clip lies under everything, where a picture over it can hide it.
    if (c.kind == Kind::MediaClip)
        SetWindowPos(p.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (t.shows == Shows::Image) {
        // Loaded at the box's size: Windows stretches it once.
        p.image.reset(LoadImageW(f.context->instance, MAKEINTRESOURCEW(c.imageId), IMAGE_BITMAP,
                                 f.context->pxX(c.rect().width), f.context->pxY(c.rect().height), 0));
        SendMessageW(p.hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(p.image.get()));
    }
    applyFont(p);
    placeControl(p);
    if (t.shows == Shows::List)
        applyControl(p, Prop::Items);
    if (t.hears == Hears::Check || t.shows == Shows::Position)
        applyControl(p, Prop::Value);
    applyEnabledVisible(p);
    if (!c.tooltip().empty())
        updateTooltip(f, p);
}

void unhookControls(FormPeer& f) {
    for (auto& p : f.controls) {
        const NativeWindow w(p->hwnd);
        if (p->oldProc && w.procedure() == traitsOf(*p->control).proc) {
            w.setProcedure(p->oldProc);
            w.setUserData(nullptr);
        }
        p->control->peer = nullptr;
    }
}

void controlChanged(FormPeer& f, Control& c, Prop p) {
    if (!c.peer) {
        // Added after the window was made.
        createControl(f, c);
        return;
    }
    auto& peer = *static_cast<ControlPeer*>(c.peer);
    if (holds(&c) && (p == Prop::Enabled || p == Prop::Visible || p == Prop::Geometry)) {
        for (auto& other : f.controls)
            if (inside(*other->control, c)) {
                if (p == Prop::Geometry)
                    placeControl(*other);
                else
                    applyEnabledVisible(*other);
            }
    }
    if (p == Prop::Tooltip)
        updateTooltip(f, peer);
    else
        applyControl(peer, p);
}

void applyControl(ControlPeer& p, Prop prop) {
    const Control& c = *p.control;
    const Traits t = traitsOf(c);
    const ComboBox w(p.hwnd);
    EchoGuard guard(*p.context);
    switch (prop) {
    case Prop::Caption:
        if (t.shows == Shows::Caption)
            w.setText(c.caption());
        break;
    case Prop::Text:
        if (c.kind == Kind::EditCombo) {
            if (w.getCurSel() != c.listIndex())
                w.setCurSel(c.listIndex());
            w.setText(c.text());
        } else if (t.shows == Shows::Text) {
            w.setText(c.text());
        }
        break;
    case Prop::Enabled:
    case Prop::Visible:
        applyEnabledVisible(p);
        break;
    case Prop::Geometry:
        placeControl(p);
        break;
    case Prop::Font:
        applyFont(p);
        w.invalidate();
        break;
    case Prop::Colors:
        w.invalidate();
        break;
    case Prop::ItemData:
        if (t.shows == Shows::List)
            for (int i = 0; i < c.listCount(); ++i)
                w.setItemData(i, c.itemData(i));
        break;
    case Prop::Items:
        if (t.shows != Shows::List)
            break;
        w.resetContent();
        // Automation tools read each entry's data from the native list, as the window holds it.
        for (const auto& item : c.items())
            w.setItemData(w.addString(item.text), item.data);
        [[fallthrough]];
    case Prop::ListIndex:
        if (t.shows != Shows::List)
            break;
        w.setCurSel(c.listIndex());
        if (c.kind == Kind::EditCombo)
            w.setText(c.text());
        break;
    case Prop::Value:
        if (t.shows == Shows::Position) {
            const ScrollBar bar(p.hwnd);
            bar.setRange(c.scrollMin, c.scrollMax);
            bar.setPos(c.value());
        } else {
            Button(p.hwnd).setCheck(c.value() != 0);
        }
        break;
    case Prop::Focus:
        if (IsWindowVisible(GetParent(p.hwnd)))
            w.setFocus();
        break;
    default:
        break;
    }
}

void controlNotified(ControlPeer& p, int code) {
    Control& c = *p.control;
    switch (traitsOf(c).hears) {
    case Hears::Click:
        if (code == BN_CLICKED) // STN_CLICKED has the same code
            c.userClick();
        break;
    case Hears::Check:
        if (code == BN_CLICKED) {
            c.userClick();
            // The model decides the value, whatever the button did by itself.
            if (c.peer)
                applyControl(*static_cast<ControlPeer*>(c.peer), Prop::Value);
        }
        break;
    case Hears::Text:
        if (code == EN_CHANGE)
            c.userText(NativeWindow(p.hwnd).text());
        break;
    case Hears::Pick:
        if (code == CBN_SELCHANGE) {
            const int sel = ComboBox(p.hwnd).getCurSel();
            c.userPick(sel);
            if (c.peer && c.listIndex() != sel) // refused: show the model again
                applyControl(*static_cast<ControlPeer*>(c.peer), Prop::ListIndex);
        } else if (code == CBN_EDITCHANGE && c.kind == Kind::EditCombo) {
            c.userText(NativeWindow(p.hwnd).text());
        }
        break;
    case Hears::Scroll:
    case Hears::Nothing:
        break;
    }
}

void controlScrolled(ControlPeer& p, int code, int thumb) {
    Control& c = *p.control;
    if (traitsOf(c).hears != Hears::Scroll)
        return;
    using forms::ScrollAction;
    switch (code) {
    case SB_LINELEFT: c.userScroll(ScrollAction::LineLeft); break;
    case SB_LINERIGHT: c.userScroll(ScrollAction::LineRight); break;
    case SB_PAGELEFT: c.userScroll(ScrollAction::PageLeft); break;
    case SB_PAGERIGHT: c.userScroll(ScrollAction::PageRight); break;
    case SB_LEFT: c.userScroll(ScrollAction::First); break;
    case SB_RIGHT: c.userScroll(ScrollAction::Last); break;
    case SB_THUMBPOSITION: c.userScroll(ScrollAction::Release, thumb); break;
    default: return; // the thumb being dragged moves itself; the model waits for its release
    }
    // The bar moves only where the model put it.
    if (c.peer)
        applyControl(*static_cast<ControlPeer*>(c.peer), Prop::Value);
}

} // namespace w32
