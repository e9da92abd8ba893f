#include "tarvic/tray/set_startup.h"

std::string programName(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string runCommand(const std::string& appDir, const std::string& fileName, const std::string& arg) {
    return "\"" + appDir + fileName + "\" " + arg;
}

bool isRegistered(const std::string& stored, const std::string& name) {
    return !name.empty() && stored.find(name) != std::string::npos;
}

bool isstartup(App& app) {
    const std::string name = programName(app.p.process.programFileName());
    return isRegistered(app.ini.regReadSz(platform::HKEY_CURRENT_USER_, kRunKey, name), name);
}

StartupChange togglestartup(App& app, const std::string& arg) {
    const std::string fileName = app.p.process.programFileName();
    const std::string name = programName(fileName);
    StartupChange change;
    if (!isstartup(app))
        change.error = app.ini.regWriteSz(platform::HKEY_CURRENT_USER_, kRunKey, name,
                                          runCommand(app.ini.appDir(), fileName, arg));
    else
        change.error = app.ini.regDelete(platform::HKEY_CURRENT_USER_, kRunKey, name);
    // The check mark shows what the key holds, not what was asked of it.
    change.registered = isstartup(app);
    return change;
}
