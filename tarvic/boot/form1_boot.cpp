// Form1's side of boot.ini: finding it, reading it into Combo1 and Text1,
// and writing a new default.
#include <optional>
#include <string>

#include "helpers/file_exists.h"
#include "helpers/number_text.h"
#include "platform/ascii.h"
#include "tarvic/exit/ext_win.h"
#include "tarvic/boot/bootdrv.h"
#include "tarvic/boot/bootini.h"
#include "tarvic/boot/replace_file.h"
#include "tarvic/mainwindow/countdown.h"
#include "tarvic/mainwindow/form1.h"

namespace {

const char* const kSetupKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup";

// Points iniFile at another file for one operation and puts it back.
class IniFileSwitch {
public:
    IniFileSwitch(ModuleIni& ini, const std::string& file) : ini_(ini), saved_(ini.iniFile) {
        ini_.iniFile = file;
    }
    ~IniFileSwitch() { ini_.iniFile = saved_; }
    IniFileSwitch(const IniFileSwitch&) = delete;
    IniFileSwitch& operator=(const IniFileSwitch&) = delete;

private:
    ModuleIni& ini_;
    std::string saved_;
};

// What can go wrong with boot.ini, in the order of the sentences below.
enum class Trouble { Read, ReadBeforeWrite, Write, SecurityNotCarried, AttributesLost, WriteAttributesLost };

// The one sentence about boot.ini: what happened to the file, the system's
// reason, and what became of the boot settings.
std::string troubleText(App& app, Trouble t, const std::string& file, std::uint32_t error) {
    struct Sentence {
        const char* did;
        const char* because;
        const char* outcome;
    };
    static const Sentence sentences[] = {
        {" could not read ", ": ", ""},
        {" could not read ", ": ", " The boot settings were not changed."},
        {" could not write ", ": ", " The file was left as it was."},
        {" could not give the new ", " the owner and access list of the old one: ", " The file was left as it was."},
        {" wrote ", " but could not give it back its attributes: ", ""},
        {" could not write ", ": ", " The file keeps its old text, but its attributes could not be put back."},
    };
    const Sentence& s = sentences[static_cast<int>(t)];
    return kTitle + (s.did + file + s.because + app.p.system.errorText(error) + "." + s.outcome);
}

void tell(Form1& f, Trouble t, const std::string& file, std::uint32_t error) {
    f.tellUser(troubleText(f.app, t, file, error),
               t == Trouble::AttributesLost ? forms::MB_ICONWARNING_ : forms::MB_ICONERROR_);
}

} // namespace

void Form1::locateBootDrive(std::string& root) {
    auto& files = app.p.files;
    root = app.ini.regRead(platform::HKEY_LOCAL_MACHINE_, kSetupKey, "bootdir");
    if (root != "err" && fileExists(files, root + "boot.ini")) return;
    if (app.ini.winMajor() < 5 && fileExists(files, "c:\\boot.ini")) {
        root = "c:\\";
        return;
    }
    root = app.ini.iniRead("osboot", app.ini.userName());
    if (fileExists(files, root + "boot.ini")) return;
    root = selectboot();
    app.ini.iniWrite("osboot", app.ini.userName(), root);
}

bool Form1::getOS(const std::string& fname, bool tellFailure) {
    auto& files = app.p.files;
    if (!fileExists(files, fname)) return false;
    std::string text;
    std::uint32_t error = 0;
    if (!files.readFile(fname, text, error)) {
        if (tellFailure) tell(*this, Trouble::Read, fname, error);
        return false;
    }
    Combo1.clear();
    if (tarvic::bootIniEncoding(text) == tarvic::BootIniEncoding::Utf16) {
        osLine.clear();
        osPath.clear();
        osName.clear();
        if (tellFailure)
            tellUser(fname + " is written in UTF-16, which Tarvic cannot read. Tarvic will not change it.",
                     forms::MB_ICONERROR_);
        return true;
    }

    const std::string defaultPath = bootLoaderKey(fname, text, "default");
    const tarvic::BootIniRead read = tarvic::readBootIni(text, defaultPath);
    const int selected = tarvic::defaultEntry(read.entries, defaultPath,
                                              [&](const std::string& path) { return app.p.system.ansiToUtf8(path); });
    osLine.clear();
    osPath.clear();
    osName.clear();
    for (std::size_t n = 0; n < read.entries.size(); ++n) {
        const tarvic::OsEntry& e = read.entries[n];
        osLine.push_back(e.line);
        osPath.push_back(e.path);
        osName.push_back(e.name);
        Combo1.addItem(app.p.system.ansiToUtf8(e.name), e.diskKey);
        if (static_cast<int>(n) == selected) Combo1.setListIndex(selected);
    }
    return true;
}

void Form1::readBootWait() { Text1.setText(fileBootWait()); }

std::string Form1::fileBootWait() {
    std::string text;
    std::uint32_t error = 0;
    if (!app.p.files.readFile(bootIni, text, error)) text.clear();
    return bootLoaderKey(bootIni, text, "timeout");
}

std::string Form1::bootLoaderKey(const std::string& fname, const std::string& text, const std::string& key) {
    switch (tarvic::bootIniEncoding(text)) {
    case tarvic::BootIniEncoding::Utf16:
        return "no ent";
    case tarvic::BootIniEncoding::Utf8Mark:
        // The profile calls of Windows take the mark for part of the first header.
        return tarvic::bootLoaderValue(text, key);
    case tarvic::BootIniEncoding::Ansi:
        break;
    }
    IniFileSwitch use(app.ini, fname);
    return app.ini.iniRead("boot loader", key);
}

std::optional<std::string> Form1::chosenBootWait() const {
    if (Text1.text() == "no ent") return std::nullopt;
    return Text1.text();
}

void Form1::keepNoBootWait() {
    if (Text1.text().find_first_not_of(" \t") != std::string::npos) return;
    // Emptied over a file without a wait: no wait was typed, and timeout=0 would hide the boot menu.
    if (fileBootWait() == "no ent") Text1.setText("no ent");
}

Form1::SetosResult Form1::setos(int bos) {
    auto& files = app.p.files;
    // Nothing chosen, or nothing to choose from: the file is not touched. A
    // file gone since the list was read fails the read below and is told.
    if (bos < 0 || static_cast<std::size_t>(bos) >= osLine.size())
        return SetosResult::NothingToWrite;

    // The file as it is now, not as it was read: another program may have changed it.
    std::string now;
    std::uint32_t error = 0;
    if (!files.readFile(bootIni, now, error)) {
        writeFailed(troubleText(app, Trouble::ReadBeforeWrite, bootIni, error));
        return SetosResult::Failed;
    }
    const tarvic::DefaultRewrite rewrite =
        tarvic::rewriteForDefault(now, osLine[static_cast<std::size_t>(bos)], chosenBootWait());
    switch (rewrite.outcome) {
    case tarvic::DefaultRewrite::Outcome::Utf16:
        writeFailed(bootIni + " is written in UTF-16, which Tarvic cannot read. The file was left as it was.");
        return SetosResult::Failed;
    case tarvic::DefaultRewrite::Outcome::EntryGone:
        writeFailed("The entry " + app.p.system.ansiToUtf8(osName[static_cast<std::size_t>(bos)]) + " is no longer in " +
                    bootIni + "; another program has changed the file. Nothing was written, and the list is read again.");
        return SetosResult::Failed;
    case tarvic::DefaultRewrite::Outcome::BadTimeout:
        writeFailed("The boot wait \"" + Text1.text() + "\" cannot be written to " + bootIni +
                    ". The boot settings were not changed.");
        return SetosResult::Failed;
    case tarvic::DefaultRewrite::Outcome::Ready:
        break;
    }
    // Already the default with this wait: the system file is not touched.
    if (rewrite.text == now) return SetosResult::Written;
    const tarvic::ReplaceResult r = tarvic::replaceFileAtomically(files, bootIni, rewrite.text);
    if (!r.ok && r.step == tarvic::ReplaceStep::CheckAttributes) {
        // The new text is in place; only the attributes could not follow.
        tell(*this, Trouble::AttributesLost, bootIni, r.error);
    } else if (!r.ok) {
        const bool security = r.step == tarvic::ReplaceStep::ReadSecurity || r.step == tarvic::ReplaceStep::SetSecurity;
        const Trouble t = security ? Trouble::SecurityNotCarried
                          : r.attributesCleared ? Trouble::WriteAttributesLost
                                                : Trouble::Write;
        writeFailed(troubleText(app, t, bootIni, r.error));
        return SetosResult::Failed;
    }
    app.tk.doEvents();
    return SetosResult::Written;
}

// A pending restart or power-off would start the machine with the default the
// user just failed to replace. It stops before the message, whose loop would
// let the count run on.
void Form1::writeFailed(const std::string& message) {
    std::string text = message;
    // The command line's countdown leaves this window usable; only a log off needs no boot default.
    const ExitMode counting = countDownUp() ? helpers::intVal(countDown->tag) : kLogOff;
    const bool stopCountDown = (counting & (kShutDown | kReboot | kPowerOff)) != 0;
    if (Timer2.timerEnabled() || stopCountDown) {
        const ExitMode mode = stopCountDown ? counting : helpers::intVal(Timer2.tag);
        text += mode & kPowerOff ? " The pending power-off was cancelled."
                : mode & kReboot ? " The pending restart was cancelled."
                                 : " The pending shutdown was cancelled.";
        if (stopCountDown) countDown->Command1_Click();
        Timer2.setTimerEnabled(false);
        Frame1.setVisible(false);
        setState(forms::WindowState::Normal);
        setCaption(kTitle);
    }
    tellUser(text, forms::MB_ICONERROR_);
}

void Form1::tellUser(const std::string& message, unsigned icon) {
    ++failuresTold;
    app.tk.messageBox(this, message, kTitle, icon);
}

std::string Form1::selectboot() {
    bootDrive = std::make_unique<bootdrv>(app, *this);
    bootDrive->Form_Load();
    bootDrive->showModal(this);
    bootDrive.reset();
    return btdrv.caption();
}

void Form1::btdrv_Click() {
    const std::string root = selectboot();
    app.ini.iniWrite("osboot", app.ini.userName(), root);
    const std::string before = bootIni;
    bootIni = root + "boot.ini";
    profilecombo.clear();
    profilelist.clear();
    if (getOS(bootIni)) {
        readBootWait();
    } else if (!platform::equalsNoCase(bootIni, before)) {
        // Another drive's entries must not be written into this file.
        Combo1.clear();
        osLine.clear();
        osPath.clear();
        osName.clear();
        readBootWait();
    }
    Get_Prof();
    Combo1_Click();
}
