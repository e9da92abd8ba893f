// tarvic_popup_host: shows the tray's popup menu as any caller of it may,
// with the rows and the colour mode given on the command line, and prints
// the clicked row's number (nothing when it closed without a click). The tray
// always asks for the fixed palette; this is how the system colours are seen.
// usage: tarvic_popup_host <colour mode> <row text>...
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/w32_forms.h"
#include "platform/win32/w32_platform.h"
#include "tarvic/app.h"
#include "tarvic/tray/rpop.h"

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.pop_back();
    return s;
}

} // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(utf8(argv[i]));
    LocalFree(argv);
    // Slot 17 is never shown, so 16 rows are the most a caller can fill.
    if (args.empty() || args.size() > 17) {
        const char usage[] = "usage: tarvic_popup_host <colour mode> <row text>...\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), usage, sizeof usage - 1, &written, nullptr);
        return 2;
    }

    w32::Win32Platform windows;
    platform::Platform system = windows.platform();
    w32::Win32Forms backend(GetModuleHandleW(nullptr));
    forms::Toolkit toolkit(backend);
    ModuleIni ini(system);
    App app{system, toolkit, ini};

    Rpop pop(app);
    pop.load();
    pop.Form_Load();
    const std::size_t rows = args.size() - 1;
    for (std::size_t i = 1; i <= rows; ++i) pop.CAP[i] = args[i];
    pop.Items.setText(std::to_string(rows));
    pop.Items.tag = "1";
    pop.SystemColor.setText(args[0]);
    pop.showModal(nullptr);

    const std::string line = pop.tag + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return 0;
}
