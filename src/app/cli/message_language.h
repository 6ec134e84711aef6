#pragma once

#include <functional>

namespace hydro {

// The language of the texts the program prints on the command line.
enum class MessageLanguage { kEnglish, kRussian };

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Chooses as the C library chooses the locale of messages: the first non-empty
// of LC_ALL, LC_MESSAGES and LANG; Russian when it names the language "ru".
MessageLanguage ChooseMessageLanguage(const EnvironmentLookup& lookup);

// The choice for this process's own environment.
MessageLanguage SystemMessageLanguage();

}  // namespace hydro
