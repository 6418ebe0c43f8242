#include "CodePage.h"

#include <cstdlib>
#include <string_view>

namespace {
unsigned forced = 0;

// The locale as the C library would choose it: LC_ALL, then LC_CTYPE, then LANG.
std::string_view LocaleName() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}
} // namespace

unsigned GetACP() {
    if (forced) return forced;
    std::string_view locale = LocaleName();
    std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    for (std::string_view central : {"cs", "sk", "pl", "hu", "sl", "hr", "bs", "ro", "sq"})
        if (language == central) return 1250;
    // Serbian is written in Latin letters only under the "latin" modifier.
    if (language == "sr" && locale.find("@latin") != std::string_view::npos) return 1250;
    return 1252;
}

void SetACP(unsigned codePage) {
    forced = codePage;
}
