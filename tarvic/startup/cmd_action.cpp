#include "tarvic/startup/cmd_action.h"

#include <string>

#include "platform/number_text.h"
#include "tarvic/mainwindow/countdown.h"
#include "tarvic/mainwindow/form1.h"
#include "tarvic/startup/cmd_keywords.h"

void cmdAction(App& app, Form1& form1) {
    const tarvic::CmdKeywords k = tarvic::cmdKeywords(app.p.process.commandLine());
    if (!k.act) return;
    CountDown& dialog = form1.loadCountDown();
    dialog.show();
    app.tk.doEvents();
    dialog.tag = platform::decimalText(k.mode);
}
