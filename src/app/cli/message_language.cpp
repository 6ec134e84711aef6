/*
 * Chooses Russian or English for command-line texts from the locale variables, taking the first
 * non-empty of LC_ALL, LC_MESSAGES and LANG; the lookup is passed in, so the choice can be made
 * from any source.
 */
#include "app/cli/message_language.h"

#include <cstdlib>
#include <string_view>

namespace hydro {
namespace {

// A locale name is language[_territory][.codeset][@modifier].
bool NamesRussian(std::string_view locale) {
  if (!locale.starts_with("ru")) return false;
  // "ru", "ru_RU.UTF-8" and "ru@x" match; "rus" and "russian" do not.
  return locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@';
}

}  // namespace

MessageLanguage ChooseMessageLanguage(const EnvironmentLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    // A set but empty value is skipped like an unset one; the first non-empty value decides, so
    // "C" gives English without looking further.
    if (value == nullptr || *value == '\0') continue;
    return NamesRussian(value) ? MessageLanguage::kRussian : MessageLanguage::kEnglish;
  }
  return MessageLanguage::kEnglish;
}

MessageLanguage SystemMessageLanguage() {
  return ChooseMessageLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace hydro
