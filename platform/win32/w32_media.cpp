// Media clips through MCI's command strings: winmm is loaded on first use,
// and each clip is one device named after its control.
#include "platform/win32/w32_forms.h"

#include <mmsystem.h>

#include <string>

#include "platform/number_text.h"
#include "platform/win32/w32_native.h"
#include "platform/win32/w32_peers.h"

using forms::Control;
using forms::Kind;

namespace w32 {

namespace {

using MciSendStringWFunction = MCIERROR(WINAPI*)(LPCWSTR, LPWSTR, UINT, HWND);

bool mci(const std::wstring& command, HWND notify) {
    const auto send = systemFunction<MciSendStringWFunction>("winmm.dll", "mciSendStringW");
    return send && send(command.c_str(), nullptr, 0, notify) == 0;
}

// Not std::to_wstring: it links the C runtime's wide printf, whose imports are not on the NT 4.0 list.
std::wstring alias(const Control& c) { return widen("clip" + platform::decimalText(c.id)); }

} // namespace

bool Win32Forms::openClip(Control& c, const std::string& path) {
    HWND form = handleOf(c.window);
    mci(L"close " + alias(c), nullptr);
    if (path.empty())
        return true;
    // The path goes in quoted: nothing in it can become another command word.
    if (path.find('"') != std::string::npos || !form)
        return false;
    if (!mci(L"open \"" + widen(path) + L"\" type waveaudio alias " + alias(c), nullptr))
        return false;
    // Loaded is loaded: a machine without a sound device still shows the window's other sound requests.
    mci(L"play " + alias(c) + L" notify", form);
    return true;
}

bool Win32Forms::rewindClip(Control& c) {
    return mci(L"seek " + alias(c) + L" to start", nullptr);
}

void clipNotified(FormPeer& f, WPARAM how) {
    // A play that was replaced or stopped did not end.
    if (how != MCI_NOTIFY_SUCCESSFUL)
        return;
    for (const auto& c : f.window->controls())
        if (c->kind == Kind::MediaClip && !c->fileName().empty()) {
            c->userNotify();
            return;
        }
}

} // namespace w32
