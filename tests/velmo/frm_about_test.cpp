// velmo's window on the simulated Windows.
#include <gtest/gtest.h>

#include "platform/sim/sim_forms.h"
#include "platform/sim/sim_platform.h"
#include "velmo/velmo_main.h"

namespace {

const char* const kDir = "C:\\Program Files\\Tarvic\\";
const char* const kClip = "C:\\Program Files\\Tarvic\\zelk.dat";
const char* const kTada = "C:\\WINNT\\media\\tada.wav";
const char* const kMsSound = "C:\\WINNT\\media\\The Microsoft Sound.wav";
const char* const kDescription = "Windows2000,NTの起動時のOS、プロファイルを設定し再起動（終了）させるプログラムです。";
const char* const kNoSysInfo = "現時点ではｼｽﾃﾑ情報を使用できません";

struct Velmo {
    sim::SimPlatform sys;
    platform::Platform p = sys.platform();
    sim::SimForms ui{sys.clock};
    forms::Toolkit tk{ui};
    ModuleIni ini{p};
    VelmoApp app{p, tk, ini};
    std::unique_ptr<frmAbout> form;

    void withClip() {
        sys.files.putFile(kClip, "RIFF");
        ui.playableClips.push_back(kClip);
    }
    frmAbout& start(const std::string& arguments) {
        sys.process.arguments = arguments;
        form = velmoMain(app);
        EXPECT_NE(form, nullptr);
        return *form;
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& call : sys.sound.played) names.push_back(call.sound);
        return names;
    }
};

class About : public ::testing::Test, protected Velmo {};

TEST_F(About, TheCommandLineFillsWhatItHasAndDesignTextsStay) {
    struct Case {
        std::string arguments;
        const char *caption, *title, *version, *description;
    } cases[] = {
        {std::string("Tarvic/1.4.3/") + kDescription, "Tarvicのﾊﾞｰｼﾞｮﾝ情報", "Tarvic", "ﾊﾞｰｼﾞｮﾝ 1.4.3", kDescription},
        {"Tarvic", "Tarvicのﾊﾞｰｼﾞｮﾝ情報", "Tarvic", "ﾊﾞｰｼﾞｮﾝ", "アプリケーションの説明"},
        {"A/2/B/D", "Aのﾊﾞｰｼﾞｮﾝ情報", "A", "ﾊﾞｰｼﾞｮﾝ 2", "B"},
        {"", "ﾊﾞｰｼﾞｮﾝ情報", "ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ", "ﾊﾞｰｼﾞｮﾝ", "アプリケーションの説明"},
    };
    for (const Case& c : cases) {
        Velmo v;
        frmAbout& f = v.start(c.arguments);
        EXPECT_EQ(v.ui.view(f)->caption, c.caption) << c.arguments;
        EXPECT_EQ(v.ui.view(f.lblTitle)->caption, c.title) << c.arguments;
        EXPECT_EQ(v.ui.view(f.lblVersion)->caption, c.version) << c.arguments;
        EXPECT_EQ(v.ui.view(f.lblDescription)->caption, c.description) << c.arguments;
        EXPECT_TRUE(v.ui.view(f)->topmost);
        EXPECT_TRUE(v.ui.view(f)->shown);
    }
}

TEST_F(About, TheDesignIsAsQuoted) {
    frmAbout& f = start("");
    EXPECT_EQ(f.lblDisclaimer.caption(),
              "警告:\u3000\u3000 本プログラムによりいかなる損害をうけても、著作者は、一切その責を負わないものとする。\u3000");
    EXPECT_EQ(f.cmdSysInfo.caption(), "ｼｽﾃﾑ情報(&S)...");
    EXPECT_EQ(f.Label1.caption(), "GET NEW VERSION");
    EXPECT_FALSE(f.systemMenu);
    EXPECT_FALSE(f.inTaskbar);
    EXPECT_TRUE(f.centred);
    for (auto* menu : {&f.dsply, &f.sml, &f.larg, &f.about}) EXPECT_FALSE(menu->visible()) << menu->name;
    struct Font {
        forms::Control* control;
        double size;
        bool bold, underline;
    } fonts[] = {
        {&f.lblTitle, 14.25, true, false},
        {&f.Label1, 9, false, true},
        {&f.lblDisclaimer, 11.25, false, false},
    };
    for (const Font& font : fonts) {
        EXPECT_EQ(font.control->fontName, "ＭＳ Ｐゴシック") << font.control->name;
        EXPECT_EQ(font.control->fontSize, font.size) << font.control->name;
        EXPECT_EQ(font.control->bold, font.bold) << font.control->name;
        EXPECT_EQ(font.control->underline, font.underline) << font.control->name;
    }
}

TEST_F(About, ASecondStartEndsAtOnceWithoutAWindow) {
    sys.process.otherInstance = true;
    sys.process.arguments = "Other/9/x";
    EXPECT_EQ(velmoMain(app), nullptr);
    EXPECT_TRUE(sys.process.ended);
    EXPECT_TRUE(sys.sound.played.empty());
}

TEST_F(About, WithTheClipThePictureHidesAndTheSoundPlaysEveryTimeTheClipEnds) {
    withClip();
    sys.files.putFile(kMsSound, "RIFF");
    frmAbout& f = start("Tarvic/1.4.3/x");
    EXPECT_FALSE(f.Picture1.visible());
    EXPECT_EQ(f.MediaPlayer1.fileName(), kClip);
    EXPECT_EQ(sounds(), std::vector<std::string>{kMsSound});
    EXPECT_EQ(sys.sound.played[0].flags, kSoundAsync);
    ui.clipEnds(f.MediaPlayer1);
    ui.clipEnds(f.MediaPlayer1);
    EXPECT_EQ(ui.clipRewinds, 2);
    EXPECT_EQ(sounds(), (std::vector<std::string>{kMsSound, kMsSound, kMsSound}));
}

TEST_F(About, WithoutTheClipThePictureStaysAndElevenLoadsFailWithoutSound) {
    frmAbout& f = start("Tarvic/1.4.3/x");
    EXPECT_TRUE(f.Picture1.visible());
    EXPECT_EQ(ui.clipLoads, std::vector<std::string>(11, kClip));
    EXPECT_EQ(sys.system.sleeps, std::vector<std::uint32_t>(11, 100));
    EXPECT_TRUE(sys.sound.played.empty());
}

// Its own message box and a switch to another program both take the activation away and give it back.
TEST_F(About, TheClipAndTheSoundStartOnceWhateverActivatesTheWindowAgain) {
    withClip();
    frmAbout& f = start("Tarvic/1.4.3/x");
    ui.click(f.cmdSysInfo);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    for (int again = 0; again < 3; ++again) {
        ui.deactivate(f);
        f.userActivate(true);
    }
    EXPECT_EQ(ui.clipLoads, std::vector<std::string>{kClip});
    EXPECT_EQ(sounds(), std::vector<std::string>{kTada});
}

TEST_F(About, WithoutTheMicrosoftSoundTadaIsAsked) {
    withClip();
    start("");
    EXPECT_EQ(sounds(), std::vector<std::string>{kTada});
}

TEST_F(About, TheLinkTurnsBoldUnderThePointerAndOpensItsTag) {
    frmAbout& f = start("");
    ui.moveMouse(f.Label1);
    EXPECT_TRUE(ui.view(f.Label1)->bold);
    ui.moveMouse(f);
    EXPECT_FALSE(ui.view(f.Label1)->bold);
    ui.moveMouse(f.Label1);
    ui.moveMouse(f.lblDescription);
    EXPECT_FALSE(ui.view(f.Label1)->bold);
    ui.click(f.Label1);
    ASSERT_EQ(sys.shell.opens.size(), 1u);
    EXPECT_EQ(sys.shell.opens[0].file, f.Label1.tag);
    EXPECT_EQ(sys.shell.opens[0].owner, ui.nativeHandle(f));
    EXPECT_TRUE(f.loaded());
}

TEST_F(About, OkEnterAndEscCloseAndStopTheSound) {
    for (int way = 0; way < 3; ++way) {
        Velmo v;
        v.withClip();
        frmAbout& f = v.start("");
        if (way == 0) v.ui.click(f.cmdOK);
        if (way == 1) {
            EXPECT_TRUE(v.ui.press(f, forms::Window::Key::Enter));
        }
        if (way == 2) {
            EXPECT_TRUE(v.ui.press(f, forms::Window::Key::Escape));
        }
        EXPECT_FALSE(f.loaded()) << way;
        EXPECT_TRUE(v.tk.ended()) << way;
        ASSERT_FALSE(v.sys.sound.played.empty());
        EXPECT_EQ(v.sys.sound.played.back().sound, "") << way;
        EXPECT_EQ(v.ui.clipLoads.back(), "") << way;
    }
}

constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

TEST_F(About, SystemInformationStartsOneQuotedProgramOrTellsItIsNotThere) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* path;     // value PATH, or null
        const char* location; // value MSINFO, or null
        bool toolInLocation;
        std::uint32_t startError;
        V starts;
        bool message;
    } cases[] = {
        {"path", "C:\\Program Files\\MSINFO\\msinfo32.exe", nullptr, false, 0,
         {"\"C:\\Program Files\\MSINFO\\msinfo32.exe\""}, false},
        // The value cannot add arguments or a second program.
        {"path with arguments", "C:\\x.exe\" & evil.exe \"", nullptr, false, 0, {}, true},
        {"path that does not start", "C:\\gone.exe", nullptr, false, 2, {"\"C:\\gone.exe\""}, true},
        {"location", nullptr, "C:\\Tools Dir", true, 0, {"\"C:\\Tools Dir\\MSINFO32.EXE\""}, false},
        {"location without the tool", nullptr, "C:\\Tools Dir", false, 0, {}, true},
        {"nothing", nullptr, nullptr, false, 0, {}, true},
        // A folder the code page cannot hold is started as it is, not as its look-alike.
        {"path outside the code page", "C:\\Tools Ωmega\\msinfo32.exe", nullptr, false, 0,
         {"\"C:\\Tools Ωmega\\msinfo32.exe\""}, false},
        {"location outside the code page", nullptr, "C:\\Tools Ωmega", true, 0,
         {"\"C:\\Tools Ωmega\\MSINFO32.EXE\""}, false},
    };
    for (const Case& c : cases) {
        Velmo v;
        v.sys.codePage = sim::SimCodePage::western();
        if (c.path) v.sys.registry.putString(platform::HKEY_LOCAL_MACHINE_, kMsinfoKey, "PATH", c.path);
        if (c.location)
            v.sys.registry.putString(platform::HKEY_LOCAL_MACHINE_, kLocationKey, "MSINFO", c.location);
        if (c.toolInLocation) v.sys.files.putFile(std::string(c.location) + "\\MSINFO32.EXE", "MZ");
        v.sys.shell.startError = c.startError;
        frmAbout& f = v.start("");
        v.ui.click(f.cmdSysInfo);
        EXPECT_EQ(v.sys.shell.starts, c.starts) << c.name;
        ASSERT_EQ(v.ui.messageBoxes.size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(v.ui.messageBoxes[0].text, kNoSysInfo);
            EXPECT_EQ(v.ui.messageBoxes[0].title, "velmo");
        }
        EXPECT_TRUE(f.loaded()) << c.name;
    }
}

TEST_F(About, GetKeyValueReadsTextsAndNumbersAndClearsOnFailure) {
    frmAbout& f = start("");
    sys.registry.putString(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "s", "text");
    sys.registry.putDword(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "d", 4000000000u);
    sys.registry.putValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "b", platform::REG_BINARY_, "\x01\x02");
    std::string value = "old";
    EXPECT_TRUE(f.GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "s", value));
    EXPECT_EQ(value, "text");
    EXPECT_TRUE(f.GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "d", value));
    EXPECT_EQ(value, "4000000000");
    EXPECT_TRUE(f.GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "b", value));
    EXPECT_EQ(value, "4000000000");
    EXPECT_FALSE(f.GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\K", "missing", value));
    EXPECT_EQ(value, "");
    value = "old";
    EXPECT_FALSE(f.GetKeyValue(platform::HKEY_LOCAL_MACHINE_, "SOFTWARE\\None", "s", value));
    EXPECT_EQ(value, "");
}

} // namespace
