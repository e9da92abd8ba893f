#include "tarvic/launch/about_line.h"

#include "platform/number_text.h"

namespace tarvic {

const char* const kAboutDescription =
    "/Windows2000,NTの起動時のOS、プロファイルを設定し再起動（終了）させるプログラムです。";

namespace {

std::string stem(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("\\/:");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::string aboutCommandLine(const std::string& appDir, const std::string& programFileName,
                             const platform::ProgramVersion& v) {
    // Quoted: a blank in an unquoted path lets Windows try a shorter one first.
    return "\"" + appDir + "velmo.exe\" " + stem(programFileName) + "/" + platform::decimalText(v.major) + "." +
           platform::decimalText(v.minor) + "." + platform::decimalText(v.revision) + kAboutDescription;
}

} // namespace tarvic
