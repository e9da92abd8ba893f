// Fonts and colours of the controls.
#include <algorithm>
#include <string>

#include "platform/forms/colours.h"
#include "platform/win32/w32_native.h"
#include "platform/win32/w32_peers.h"

using forms::Control;

namespace w32 {

void applyFont(ControlPeer& p) {
    const Control& c = *p.control;
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (!c.fontName.empty() || c.fontSize > 0 || c.bold || c.underline) {
        LOGFONTW lf{};
        GetObjectW(font, sizeof lf, &lf);
        if (!c.fontName.empty()) {
            const std::wstring face = widen(c.fontName);
            const std::size_t n = std::min(face.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
            std::copy_n(face.begin(), n, lf.lfFaceName);
            lf.lfFaceName[n] = L'\0';
            lf.lfCharSet = DEFAULT_CHARSET;
        }
        if (c.fontSize > 0)
            lf.lfHeight = -static_cast<LONG>(c.fontSize * p.context->dpiY / 72 + 0.5);
        lf.lfWeight = c.bold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = c.underline ? TRUE : FALSE;
        p.font.reset(CreateFontIndirectW(&lf));
        if (p.font.valid())
            font = p.font.get();
    }
    NativeWindow(p.hwnd).setFont(font);
}

// Fonts with a tall leading fill the second line only in part, which still
// beats a caption cut after its first word.
void wrapCaption(HWND h, int height) {
    const NativeWindow w(h);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, w.font());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    const DWORD style = w.style();
    const DWORD wanted = 2 * height >= 3 * tm.tmHeight ? style | BS_MULTILINE : style & ~DWORD{BS_MULTILINE};
    if (wanted != style) {
        w.setStyle(wanted);
        w.invalidate();
    }
}

COLORREF colourOf(long colour) {
    return forms::colour::isSystem(colour) ? GetSysColor(static_cast<int>(colour & 0xFF))
                                           : static_cast<COLORREF>(colour);
}

LRESULT paintColours(ControlPeer& p, HDC dc, LRESULT brush) {
    const Control& c = *p.control;
    if (c.foreColor >= 0)
        SetTextColor(dc, colourOf(c.foreColor));
    if (c.backColor >= 0) {
        if (!p.brush.valid() || p.brushColour != c.backColor) {
            p.brush.reset(CreateSolidBrush(colourOf(c.backColor)));
            p.brushColour = c.backColor;
        }
        SetBkColor(dc, colourOf(c.backColor));
        brush = reinterpret_cast<LRESULT>(p.brush.get());
    }
    return brush;
}

// A frame is opaque: what lies under it does not show through.
LRESULT CALLBACK frameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto* p = reinterpret_cast<ControlPeer*>(NativeWindow(h).userData());
    if (!p)
        return DefWindowProcW(h, m, wp, lp);
    if (m != WM_ERASEBKGND)
        return CallWindowProcW(p->oldProc, h, m, wp, lp);
    RECT r{};
    GetClientRect(h, &r);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(h), WM_CTLCOLORSTATIC, wp, reinterpret_cast<LPARAM>(h)));
    FillRect(reinterpret_cast<HDC>(wp), &r, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    return 1;
}

} // namespace w32
