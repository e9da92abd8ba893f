// Form1's tray mode and its start with Windows.
#include <algorithm>

#include "helpers/number_text.h"
#include "platform/number_text.h"
#include "tarvic/mainwindow/form1.h"
#include "tarvic/tray/rpop.h"
#include "tarvic/tray/rpop_layout.h"
#include "tarvic/tray/set_startup.h"

using helpers::intVal;

void Form1::Check1_Click() {
    if (Check1.value() == 0) return;
    Tray1.setVisible(true);
    hide();
}

void Form1::Tray1_TrayButton(int button) {
    // A second press while the popup is open would pull it from under its own display.
    if (rpop && rpop->visible()) return;
    // The popup has 16 rows: past 15 entries the list is cut so that "Show" stays the last row.
    const int entries = std::min(Combo1.listCount(), tray::kMaxRows - 1);
    if (button != 0) {
        if (rpop) rpop->unload();
        rpop = std::make_unique<Rpop>(app);
        rpop->load();
        rpop->Form_Load();
        for (int i = 1; i <= entries; ++i) rpop->CAP[static_cast<std::size_t>(i)] = Combo1.list(i - 1);
        rpop->CAP[static_cast<std::size_t>(entries + 1)] = "Show";
        rpop->Items.setText(platform::decimalText(entries + 1));
        rpop->Items.tag = "1";
        rpop->SystemColor.setText("0");
        rpop->showModal(this);
    }
    if (!rpop || !rpop->loaded() || rpop->tag.empty()) return;
    const int k = intVal(rpop->tag);
    if (k < entries + 1) Combo1.setListIndex(k - 1);
    rpop->unload();
    show();
    Check1.setValue(0);
    Tray1.setVisible(false);
}

void Form1::Tray1_TrayRestore() {
    if (rpop) rpop->unload();
    show();
    Check1.setValue(0);
    Tray1.setVisible(false);
}

void Form1::strtup_Click() {
    const bool wasOn = isstartup(app);
    const StartupChange change = togglestartup(app, "tray");
    strtup.setChecked(change.registered);
    if (change.error == 0) return;
    app.tk.messageBox(this,
                      std::string(wasOn ? "Tarvic could not be removed from the programs that start with Windows: "
                                        : "Tarvic could not be set to start with Windows: ") +
                          app.p.system.errorText(static_cast<std::uint32_t>(change.error)) + ".",
                      kTitle, forms::MB_ICONWARNING_);
}
