// The system code page as the locale gives it, and as a test sets it.
#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Sets the locale variables for the test's length, putting the old values back after.
class LocaleVariables {
  public:
    LocaleVariables() {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            if (value) saved_[i] = value;
            unsetenv(kNames[i]);
        }
    }
    ~LocaleVariables() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};

  private:
    std::optional<std::string> saved_[3];
};

struct LocaleCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    unsigned codePage;
};

// Names the case in test lists by its variables rather than by its bytes.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << "LC_ALL=" << c.lcAll << " LC_CTYPE=" << c.lcCtype << " LANG=" << c.lang;
}

class SystemCodePage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemCodePage, FollowsTheLocalesLanguage) {
    LocaleVariables scope;
    const LocaleCase& c = GetParam();
    if (*c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    if (*c.lcCtype) setenv("LC_CTYPE", c.lcCtype, 1);
    if (*c.lang) setenv("LANG", c.lang, 1);
    EXPECT_EQ(GetACP(), c.codePage);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SystemCodePage,
    ::testing::Values(LocaleCase{"", "", "", 1252}, LocaleCase{"", "", "C.UTF-8", 1252},
                      LocaleCase{"", "", "es_ES.UTF-8", 1252},
                      LocaleCase{"", "", "cs_CZ.UTF-8", 1250}, LocaleCase{"", "", "pl_PL", 1250},
                      LocaleCase{"", "", "hu", 1250}, LocaleCase{"", "", "sr_RS@latin", 1250},
                      LocaleCase{"", "", "sr_RS.UTF-8", 1252},
                      // The more particular variable wins.
                      LocaleCase{"", "sk_SK.UTF-8", "es_ES.UTF-8", 1250},
                      LocaleCase{"de_DE.UTF-8", "sk_SK.UTF-8", "", 1252}));

TEST(SystemCodePageSetting, TakesPrecedenceUntilCleared) {
    LocaleVariables scope;
    setenv("LANG", "ro_RO.UTF-8", 1);
    SetACP(1252);
    EXPECT_EQ(GetACP(), 1252u);
    SetACP(0);
    EXPECT_EQ(GetACP(), 1250u);
}

} // namespace
