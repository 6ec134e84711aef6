// Message boxes get texts they can show: never cut at a NUL, never a whole
// 10,000-character cell; the error keeps its whole message for the caller.
#include "app/box_text.h"

#include <gtest/gtest.h>

#include "app/run_handler.h"
#include "support/scripted_dialogs.h"
#include "tables/errors.h"

namespace hydro {
namespace {

TEST(BoxText, ShowsWhatABoxWouldHideOrCutAndShortensLongTexts) {
  const struct {
    std::string text;
    std::size_t maxChars;
    std::string shown;
  } cases[] = {
      {"обычный текст", 600, "обычный текст"},
      {std::string("до\0после", 15), 600, "до\u2400после"},
      {"a\tb\rc\nd\x7F\x1B", 600, "a\tb\uFFFDc\nd\uFFFD\uFFFD"},
      {"абвгд", 5, "абвгд"},
      {"абвгде", 5, "абвгд\u2026"},
      {std::string(10000, 'x'), 600, std::string(600, 'x') + "\u2026"},
      {"", 600, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BoxText(c.text, c.maxChars), c.shown);
}

TEST(BoxText, TheErrorReportShowsTheWholeMessageShortenedAndItsDetail) {
  testing::ScriptedDialogs dialogs;
  const std::string cell(10000, '7');
  const auto error = RunHandler(dialogs, [&] {
    throw EConvertError(
        std::string("'до\0после", 16) + cell + "' is not a valid floating point value",
        "Ячейка B2");
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EConvertError");
  EXPECT_EQ(error->message.size(), 16 + cell.size() + 37);  // past the NUL, whole
  EXPECT_EQ(error->detail, "Ячейка B2");
  ASSERT_EQ(dialogs.errorReports.size(), 1u);
  const std::string& shown = dialogs.errorReports[0];
  EXPECT_EQ(shown.rfind("'до\u2400после777", 0), 0u) << shown.substr(0, 40);
  EXPECT_TRUE(shown.ends_with("77\u2026"));
  EXPECT_LT(shown.size(), 700u);
  EXPECT_EQ(dialogs.errorDetails, std::vector<std::string>{"Ячейка B2"});
}

}  // namespace
}  // namespace hydro
