// The informational options are parsed twice: once without any application
// object, to learn whether the command line asks for them at all (the windows
// must not be delayed or changed otherwise), then under a QCoreApplication,
// which needs no display and lets the parser's own texts (usage line, option
// heading, errors) be translated.
#include "app/cli/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

#include "app/cli/message_language.h"
#include "app/cli/version.h"

namespace hydro {
namespace {

constexpr char kProgramName[] = "hydroload";
constexpr int kExitUsageError = 1;

struct OptionTexts {
  const char* description;
  const char* help;
  const char* version;
};

constexpr OptionTexts kEnglishTexts{
    "Distributes the active load between the units of a hydroelectric power station\n"
    "so that the total water flow is least. Without options it opens the window.",
    "Displays this help.", "Displays the version of the program."};

constexpr OptionTexts kRussianTexts{
    "Распределяет активную нагрузку между агрегатами ГЭС так, чтобы суммарный\n"
    "расход воды был наименьшим. Без параметров открывает окно программы.",
    "Показать эту справку.", "Показать версию программы."};

// The parser's own English texts and their Russian wording.
struct ParserText {
  const char* english;
  const char* russian;
};
constexpr ParserText kParserTexts[] = {
    {"Usage: %1", "Использование: %1"},
    {"[options]", "[параметры]"},
    {"Options:", "Параметры:"},
    {"Arguments:", "Аргументы:"},
    {"Unknown option '%1'.", "Неизвестный параметр «%1»."},
    {"Unknown options: %1.", "Неизвестные параметры: %1."},
    {"Missing value after '%1'.", "Нет значения после «%1»."},
    {"Unexpected value after '%1'.", "Лишнее значение после «%1»."},
};

class RussianParserTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (qstrcmp(context, "QCommandLineParser") != 0) return {};
    for (const ParserText& text : kParserTexts) {
      if (qstrcmp(sourceText, text.english) == 0) return QString::fromUtf8(text.russian);
    }
    return {};
  }
};

struct InformationParser {
  explicit InformationParser(const OptionTexts& texts)
      : help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
             QString::fromUtf8(texts.help)),
        version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                QString::fromUtf8(texts.version)) {
    parser.setApplicationDescription(QString::fromUtf8(texts.description));
    parser.addOption(help);
    parser.addOption(version);
  }

  QCommandLineParser parser;
  QCommandLineOption help;
  QCommandLineOption version;
};

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
}

}  // namespace

std::optional<int> AnswerInformationOptions(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  const bool russian = SystemMessageLanguage() == MessageLanguage::kRussian;
  const OptionTexts& texts = russian ? kRussianTexts : kEnglishTexts;
  {
    InformationParser probe(texts);
    probe.parser.parse(arguments);
    if (!probe.parser.isSet(probe.help) && !probe.parser.isSet(probe.version)) {
      return std::nullopt;
    }
  }

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
  RussianParserTranslator translator;
  if (russian) QCoreApplication::installTranslator(&translator);

  InformationParser information(texts);
  if (!information.parser.parse(arguments)) {
    Print(stderr, information.parser.errorText() + QLatin1Char('\n'));
    return kExitUsageError;
  }
  if (information.parser.isSet(information.help)) {
    Print(stdout, information.parser.helpText());
  } else {
    Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'));
  }
  return 0;
}

}  // namespace hydro
