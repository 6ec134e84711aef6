/*
 * Tests ChooseMessageLanguage with a lookup function in place of the real environment; each case's
 * map answers the lookups. The cases show that LC_ALL outranks LC_MESSAGES, which outranks LANG,
 * that empty values are skipped, and that a language code such as "rue" does not count as Russian.
 */
#include "app/cli/message_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace hydro {
namespace {

struct LanguageCase {
  std::map<std::string, std::string> environment;
  MessageLanguage expected;
};

TEST(MessageLanguage, FollowsTheLocaleOfMessages) {
  const LanguageCase cases[] = {
      {{}, MessageLanguage::kEnglish},
      {{{"LANG", "ru_RU.UTF-8"}}, MessageLanguage::kRussian},
      {{{"LANG", "ru"}}, MessageLanguage::kRussian},
      {{{"LANG", "ru_UA.KOI8-U"}}, MessageLanguage::kRussian},
      {{{"LANG", "C.UTF-8"}}, MessageLanguage::kEnglish},
      {{{"LANG", "rue_UA"}}, MessageLanguage::kEnglish},  // Rusyn, not Russian
      // LC_MESSAGES outranks LANG, LC_ALL outranks both; an empty one is skipped.
      {{{"LANG", "C"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, MessageLanguage::kRussian},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, MessageLanguage::kEnglish},
      {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, MessageLanguage::kEnglish},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, MessageLanguage::kRussian},
  };
  for (const LanguageCase& c : cases) {
    // Like getenv, the lookup returns nullptr for an unset name; otherwise it points into the
    // case's own string, which stays valid for the whole call.
    const MessageLanguage language = ChooseMessageLanguage([&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    std::string described;
    // The variables are written out so that a failing case shows which environment it had.
    for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
    EXPECT_EQ(language, c.expected) << described;
  }
}

}  // namespace
}  // namespace hydro
