// Asking fontconfig (fc-match) whether a font family is installed, once per family.
#include "game/localisation/LocalisationFonts.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "engine/core/Debug.h"

namespace {

// Only these characters reach the command line, so a family name cannot run commands.
std::string SafeFamily(const std::string& family) {
    std::string out;
    for (char c : family)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_')
            out += c;
    return out;
}

std::string FcMatchFamily(const std::string& family) {
    std::string command = "fc-match -f '%{family}' '" + SafeFamily(family) + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

LocalisationFonts::Matcher& CurrentMatcher() {
    static LocalisationFonts::Matcher matcher = FcMatchFamily;
    return matcher;
}

std::map<std::string, std::string>& Resolved() {
    static std::map<std::string, std::string> resolved;
    return resolved;
}

// fontconfig always answers with some font; the family is installed only when the answer
// names it (its family list is comma-separated: "Noto Sans CJK KR,Noto Sans CJK KR Regular").
bool Names(const std::string& answer, const std::string& family) {
    size_t from = 0;
    while (from <= answer.size()) {
        size_t comma = answer.find(',', from);
        std::string name =
            answer.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (name == family) return true;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return false;
}

}  // namespace

void LocalisationFonts::SetMatcher(Matcher matcher) {
    CurrentMatcher() = matcher ? std::move(matcher) : Matcher(FcMatchFamily);
    Resolved().clear();
}

std::string LocalisationFonts::Resolve(const std::string& family) {
    auto it = Resolved().find(family);
    if (it != Resolved().end()) return it->second;
    std::string font = family;
    if (!Names(CurrentMatcher()(family), family)) {
        engine::Debug::LogWarning("Localisation: the font \"" + family +
                                  "\" is not installed; labels use the default font");
        font = kDefaultFont;
    }
    Resolved()[family] = font;
    return font;
}
