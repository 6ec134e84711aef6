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

// Set as the application name, so it begins the version line and the help's usage line.
constexpr char kProgramName[] = "hydroload";
// Returned for an unknown option, a missing value or any positional argument.
constexpr int kExitUsageError = 1;

struct OptionTexts {
  const char* description;
  const char* help;
  const char* version;
};

constexpr OptionTexts kEnglishTexts{
    "Distributes the active load between the units of a hydroelectric power station\n"
    "so that the total water flow is least. Without options it opens the window.\n"
    "\n"
    "It reads the units' flow characteristics from a workbook (.xlsx, .xls, .ods)\n"
    "or as typed, and writes the results into new workbooks (.xlsx, .xls) and the\n"
    "charts into pictures (.png, .jpg, .bmp). The same work without a window, from\n"
    "a script: hydroload-batch --help. The manual: man hydroload.",
    "Displays this help.", "Displays the version of the program."};

constexpr OptionTexts kRussianTexts{
    "Распределяет активную нагрузку между агрегатами ГЭС так, чтобы суммарный\n"
    "расход воды был наименьшим. Без параметров открывает окно программы.\n"
    "\n"
    "Читает расходные характеристики агрегатов из книги (.xlsx, .xls, .ods) или\n"
    "с клавиатуры, записывает результаты в новые книги (.xlsx, .xls), а графики —\n"
    "в рисунки (.png, .jpg, .bmp). То же без окна, из сценария: hydroload-batch\n"
    "--help. Руководство: man hydroload.",
    "Показать эту справку.", "Показать версию программы."};

// The parser's own English texts and their Russian wording.
struct ParserText {
  const char* english;
  const char* russian;
};
// The translator matches these by exact English text; a parser text absent here stays in English.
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

// What is said after a refused command line.
constexpr const char* kEnglishSeeHelp = "Run 'hydroload --help' for the options.";
constexpr const char* kRussianSeeHelp = "Параметры программы: hydroload --help.";
// %1 is replaced by the first positional argument only.
constexpr const char* kEnglishNoArguments = "Unexpected argument '%1': the program takes no files.";
constexpr const char* kRussianNoArguments =
    "Лишний аргумент «%1»: программа не принимает имён файлов.";

// The toolkit's own options, which QApplication takes: known, so that they
// are not refused, and not shown in the help. Those with a value first.
constexpr const char* kToolkitOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "name",   "qmljsdebugger"};
// Toolkit options that take no value, hidden from the help like those above.
constexpr const char* kToolkitOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Installed only when the messages are Russian; it answers nothing but the parser's own texts.
class RussianParserTranslator : public QTranslator {
 public:
  // A QTranslator without a loaded file reports itself empty; this one holds its texts in code.
  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    // An empty answer means no translation here, so the parser keeps its English text.
    if (qstrcmp(context, "QCommandLineParser") != 0) return {};
    for (const ParserText& text : kParserTexts) {
      if (qstrcmp(sourceText, text.english) == 0) return QString::fromUtf8(text.russian);
    }
    return {};
  }
};

// Built the same way for both parses, so the probe and the second parse accept and refuse the same
// command lines.
struct InformationParser {
  explicit InformationParser(const OptionTexts& texts)
      : help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
             QString::fromUtf8(texts.help)),
        version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                QString::fromUtf8(texts.version)) {
    parser.setApplicationDescription(QString::fromUtf8(texts.description));
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own options are spelt with one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name : kToolkitOptionsWithValue) {
      QCommandLineOption option(QString::fromLatin1(name));
      // A value name makes the option take the next argument (or "=value"), so in "-style fusion"
      // the word "fusion" is not a positional argument.
      option.setValueName(QStringLiteral("value"));
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
    for (const char* name : kToolkitOptions) {
      QCommandLineOption option(QString::fromLatin1(name));
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
  }

  QCommandLineParser parser;
  QCommandLineOption help;
  QCommandLineOption version;
};

void Print(std::FILE* stream, const QString& text) {
  // Writes UTF-8 whatever the terminal's locale.
  std::fputs(text.toUtf8().constData(), stream);
}

}  // namespace

std::optional<int> AnswerInformationOptions(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  const bool russian = SystemMessageLanguage() == MessageLanguage::kRussian;
  const OptionTexts& texts = russian ? kRussianTexts : kEnglishTexts;
  {
    // The probe runs with no application object; a plain launch returns here, leaving argv
    // untouched for the windows.
    InformationParser probe(texts);
    const bool parsed = probe.parser.parse(arguments);
    if (parsed && probe.parser.positionalArguments().isEmpty() && !probe.parser.isSet(probe.help) &&
        !probe.parser.isSet(probe.version)) {
      return std::nullopt;
    }
  }

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
  RussianParserTranslator translator;
  if (russian) QCoreApplication::installTranslator(&translator);

  // Parsed again now that the translator is installed, so errorText and helpText come out in the
  // chosen language.
  InformationParser information(texts);
  const QString seeHelp = QString::fromUtf8(russian ? kRussianSeeHelp : kEnglishSeeHelp);
  if (!information.parser.parse(arguments)) {
    // For "--foo" this prints "Unknown option 'foo'." and the see-help line, then exits with 1.
    Print(stderr, information.parser.errorText() + QLatin1Char('\n') + seeHelp + QLatin1Char('\n'));
    return kExitUsageError;
  }
  if (!information.parser.positionalArguments().isEmpty()) {
    const QString text = QString::fromUtf8(russian ? kRussianNoArguments : kEnglishNoArguments)
                             .arg(information.parser.positionalArguments().front());
    Print(stderr, text + QLatin1Char('\n') + seeHelp + QLatin1Char('\n'));
    return kExitUsageError;
  }
  // Help wins when both are given; otherwise version must be set, since the probe already returned
  // for a line with neither.
  if (information.parser.isSet(information.help)) {
    Print(stdout, information.parser.helpText());
  } else {
    Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'));
  }
  return 0;
}

}  // namespace hydro
