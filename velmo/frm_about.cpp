#include "velmo/frm_about.h"

#include "helpers/file_exists.h"
#include "helpers/homepage.h"
#include "platform/forms/colours.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "tarvic/control_ids.h"
#include "velmo/about_parts.h"
#include "velmo/resource_ids.h"

using forms::Kind;

namespace {

const char* const kPGothic = "ＭＳ Ｐゴシック";
const char* const kNoSysInfo = "現時点ではｼｽﾃﾑ情報を使用できません";
constexpr long kBlack = 0x000000, kRed = 0x0000FF, kDarkGrey = 0x303030;
// One activation tries the clip at most this many times again.
constexpr int kRetryLimit = 10;

// A path started as one program, never as a command line it could extend.
std::string quotedProgram(const std::string& path) {
    if (path.empty() || path.find('"') != std::string::npos) return {};
    return "\"" + path + "\"";
}

} // namespace

frmAbout::frmAbout(VelmoApp& a)
    : forms::Window(a.tk, "frmAbout", "ﾊﾞｰｼﾞｮﾝ情報"), app(a),
      Picture1(add(ids::frmAbout_Picture1, Kind::PictureBox, "Picture1", {120, 120, 1935, 1365})),
      Image1(add(ids::frmAbout_Image1, Kind::ImageBox, "Image1", {0, 0, 1935, 1395})),
      MediaPlayer1(add(ids::frmAbout_MediaPlayer1, Kind::MediaClip, "MediaPlayer1", {120, 120, 1905, 1365},
                       "♪ zelk.dat")),
      lblTitle(add(ids::frmAbout_lblTitle, Kind::Label, "lblTitle", {2160, 120, 3300, 330}, "ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ")),
      lblVersion(add(ids::frmAbout_lblVersion, Kind::Label, "lblVersion", {2160, 450, 3225, 225}, "ﾊﾞｰｼﾞｮﾝ")),
      lblDescription(add(ids::frmAbout_lblDescription, Kind::Label, "lblDescription", {2160, 660, 3240, 675},
                         "アプリケーションの説明")),
      Label1(add(ids::frmAbout_Label1, Kind::Label, "Label1", {2640, 1320, 1920, 240}, "GET NEW VERSION")),
      Line1_1(add(ids::frmAbout_Line1_1, Kind::Line, "Line1(1)", {60, 1665, 5564, 15})),
      Line1_0(add(ids::frmAbout_Line1_0, Kind::Line, "Line1(0)", {75, 1680, 5549, 30})),
      lblDisclaimer(add(ids::frmAbout_lblDisclaimer, Kind::Label, "lblDisclaimer", {135, 1800, 3870, 825},
                        "警告:　　 本プログラムによりいかなる損害をうけても、著作者は、一切その責を負わないものとする。　")),
      cmdOK(add(ids::frmAbout_cmdOK, Kind::Button, "cmdOK", {4200, 1800, 1310, 345}, "OK")),
      cmdSysInfo(add(ids::frmAbout_cmdSysInfo, Kind::Button, "cmdSysInfo", {4200, 2250, 1310, 345},
                     "ｼｽﾃﾑ情報(&S)...")),
      Label2(add(ids::frmAbout_Label2, Kind::Label, "Label2", {1440, 2520, 2175, 255},
                 "Copyright (C) Tarvic authors")),
      dsply(add(ids::frmAbout_dsply, Kind::MenuTop, "dsply", {}, "DISPLAY")),
      sml(add(ids::frmAbout_sml, Kind::MenuItem, "sml", {}, "Small view\tCtrl+S")),
      larg(add(ids::frmAbout_larg, Kind::MenuItem, "larg", {}, "Large view\tCtrl+L")),
      about(add(ids::frmAbout_about, Kind::MenuTop, "about", {}, "ABOUT")) {
    clientWidth = 5640;
    clientHeight = 2850;
    systemMenu = false;
    inTaskbar = false;
    centred = true;
    defaultButton = &cmdOK;
    cancelButton = &cmdOK;

    // The clip lies under the still picture, which hides when there is a clip.
    Image1.container = &Picture1;
    Image1.imageId = IDB_STILL;
    lblTitle.centred = true;
    lblTitle.fontName = kPGothic;
    lblTitle.fontSize = 14.25;
    lblTitle.bold = true;
    lblTitle.foreColor = kBlack;
    lblVersion.centred = true;
    lblDescription.foreColor = kBlack;
    Label1.centred = true;
    Label1.foreColor = forms::colour::Blue;
    Label1.fontName = kPGothic;
    Label1.fontSize = 9;
    Label1.underline = true;
    Label1.handCursor = true;
    Label1.tag = kHomepage;
    Label1.setTooltip(kHomepage);
    Line1_1.foreColor = forms::colour::Grey;
    Line1_0.foreColor = forms::colour::White;
    lblDisclaimer.foreColor = kRed;
    lblDisclaimer.fontName = kPGothic;
    lblDisclaimer.fontSize = 11.25;
    Label2.foreColor = kDarkGrey;
    sml.container = &dsply;
    larg.container = &dsply;
    sml.setEnabled(false);
    for (auto* menu : {&dsply, &sml, &larg, &about}) menu->setVisible(false);

    onActivate = [this] { Form_Activate(); };
    MediaPlayer1.onNotify = [this] { MediaPlayer1_Notify(); };
    Label1.onMouseMove = [this] { Label1_MouseMove(); };
    onMouseMove = [this] { Form_MouseMove(); };
    lblDescription.onMouseMove = [this] { lblDescription_MouseMove(); };
    Label1.onClick = [this] { Label1_Click(); };
    cmdSysInfo.onClick = [this] { cmdSysInfo_Click(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    onCloseRequest = [this] { Form_Unload(); };
}

void frmAbout::Form_Load() {
    setTopmost(true);
    if (fileExists(app.p.files, app.ini.appDir() + "zelk.dat")) Picture1.setVisible(false);
    const velmo::AboutParts parts = velmo::splitAbout(app.p.process.commandLine());
    if (parts.title) {
        setCaption(*parts.title + "のﾊﾞｰｼﾞｮﾝ情報");
        lblTitle.setCaption(*parts.title);
    }
    if (parts.version) lblVersion.setCaption("ﾊﾞｰｼﾞｮﾝ " + *parts.version);
    if (parts.description) lblDescription.setCaption(*parts.description);
}

std::string frmAbout::soundPath() {
    const std::string media = app.ini.winDir() + "\\media\\";
    const char* const first = "The Microsoft Sound.wav";
    return media + (fileExists(app.p.files, media + first) ? first : "tada.wav");
}

void frmAbout::Form_Activate() {
    if (activated_) return;
    activated_ = true;
    // A clip that will not load is tried again for about a second, then the sound is skipped.
    int retries = 0;
    while (!MediaPlayer1.setFileName(app.ini.appDir() + "zelk.dat")) {
        toolkit.doEvents();
        if (!loaded() || toolkit.ended()) return;
        app.p.system.sleep(100);
        if (++retries > kRetryLimit) return;
    }
    app.p.sound.playSound(soundPath(), kSoundAsync);
    toolkit.doEvents();
}

void frmAbout::MediaPlayer1_Notify() {
    MediaPlayer1.rewind();
    app.p.sound.playSound(soundPath(), kSoundAsync);
}

void frmAbout::Label1_MouseMove() { Label1.setBold(true); }
void frmAbout::Form_MouseMove() { Label1.setBold(false); }
void frmAbout::lblDescription_MouseMove() { Label1.setBold(false); }

void frmAbout::Label1_Click() { app.ini.shellOpen(toolkit.backend.nativeHandle(*this), Label1.tag); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::cmdOK_Click() { Form_Unload(); }

void frmAbout::Form_Unload() {
    app.p.sound.playSound("", kSoundAsync);
    MediaPlayer1.setFileName("");
    unload();
    toolkit.quit();
}

void frmAbout::StartSysInfo() {
    std::uint32_t error = 0;
    std::string path;
    if (GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
        const std::string program = quotedProgram(path);
        if (!program.empty() && app.p.shell.startProcess(program, error)) return;
    } else if (GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                           path) &&
               fileExists(app.p.files, path + "\\MSINFO32.EXE")) {
        const std::string program = quotedProgram(path + "\\MSINFO32.EXE");
        if (!program.empty() && app.p.shell.startProcess(program, error)) return;
    }
    toolkit.messageBox(this, kNoSysInfo, "velmo");
}

bool frmAbout::GetKeyValue(std::uint32_t KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                           std::string& KeyVal) {
    auto& registry = app.p.registry;
    platform::OwnedRegKey key(platform::RegKeyClose{&registry});
    std::uint32_t type = 0;
    std::string data;
    if (registry.openKey(KeyRoot, KeyName, *key.put()) != platform::ERROR_SUCCESS_ ||
        registry.queryValue(key.get(), SubKeyRef, type, data, 1024) != platform::ERROR_SUCCESS_) {
        KeyVal.clear();
        return false;
    }
    if (type == platform::REG_SZ_) {
        // Read again whole: the A call gives a path the code page cannot hold as a look-alike.
        std::string text;
        if (registry.queryText(key.get(), SubKeyRef, text, 1024) != platform::ERROR_SUCCESS_) {
            KeyVal.clear();
            return false;
        }
        KeyVal = text;
    } else if (type == platform::REG_DWORD_ && data.size() == 4) {
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
        KeyVal = platform::decimalText(n);
    }
    return true;
}
