#pragma once
#include <cstdint>
#include <string>

#include "helpers/module_ini.h"
#include "platform/forms/forms.h"
#include "platform/platform.h"

// What velmo's window reaches: the system, the toolkit and its own helpers.
struct VelmoApp {
    platform::Platform& p;
    forms::Toolkit& tk;
    ModuleIni& ini;
};

// velmo's one window: title, version, description, clip, link, system information.
class frmAbout : public forms::Window {
public:
    explicit frmAbout(VelmoApp& app);

    VelmoApp& app;

    forms::Control& Picture1;
    forms::Control& Image1;
    forms::Control& MediaPlayer1;
    forms::Control& lblTitle;
    forms::Control& lblVersion;
    forms::Control& lblDescription;
    forms::Control& Label1;
    forms::Control& Line1_1;
    forms::Control& Line1_0;
    forms::Control& lblDisclaimer;
    forms::Control& cmdOK;
    forms::Control& cmdSysInfo;
    forms::Control& Label2;
    forms::Control& dsply;
    forms::Control& sml;
    forms::Control& larg;
    forms::Control& about;

    // Events, in the window's order.
    void Form_Load();
    void Form_Activate();
    void MediaPlayer1_Notify();
    void Label1_MouseMove();
    void Form_MouseMove();
    void lblDescription_MouseMove();
    void Label1_Click();
    void cmdSysInfo_Click();
    void cmdOK_Click();
    void Form_Unload();

    void StartSysInfo();
    bool GetKeyValue(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                     std::string& KeyVal);

private:
    // The Windows sound of the activation, as a full path.
    std::string soundPath();
    // The one window is first shown once: coming back to it later is no new start.
    bool activated_ = false;
};

// SND_ASYNC: PlaySoundA returns at once.
constexpr std::uint32_t kSoundAsync = 0x0001;
