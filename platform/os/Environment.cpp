/*
 * Changes this process's environment while one shared map keeps the user's value of each changed
 * variable, from which the environment for started programs is put together.
 */
#include "Environment.h"

#include <cstdlib>
#include <cstring>
#include <map>

extern char** environ;

namespace {

// Each variable the program set, with the user's value from before it (none: it was unset).
std::map<std::string, std::optional<std::string>>& Originals() {
    static std::map<std::string, std::optional<std::string>> originals;
    return originals;
}

} // namespace

void SetOwnVariable(const char* name, const std::optional<std::string>& value) {
    // Saved on the first change alone; a second call would otherwise record the program's own
    // value as the user's.
    if (!Originals().count(name)) {
        const char* user = std::getenv(name);
        Originals().emplace(name, user ? std::optional<std::string>(user) : std::nullopt);
    }
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

std::string_view VariableName(const char* entry) {
    const char* equals = std::strchr(entry, '=');
    return std::string_view(entry, equals ? std::size_t(equals - entry) : std::strlen(entry));
}

std::vector<std::string> StartedProgramsEnvironment() {
    const auto& originals = Originals();
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e)
        if (!originals.count(std::string(VariableName(*e)))) entries.emplace_back(*e);
    // The loop above left these names out, so each appears once at most, and one the user had not
    // set stays absent.
    for (const auto& [name, user] : originals)
        if (user) entries.push_back(name + '=' + *user);
    return entries;
}
