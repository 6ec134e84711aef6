// The file dialogs start in the folder used last, also in the next session.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/gui/qt_dialogs.h"
#include "app/settings_store.h"

namespace hydro {
namespace {

// Answers the file dialog that is about to open, once it is shown.
void WhenShown(const std::function<void(QFileDialog&)>& answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

TEST(FileDialogFolders, TheNextSessionStartsInTheFolderUsedLast) {
  MemorySettings kept;  // what the next session finds; never the user's own settings
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    QtDialogs session(QStringLiteral("t"), {}, kept);
    WhenShown([&](QFileDialog& d) {
      d.selectFile(folder.filePath(QStringLiteral("станция.xlsx")));
      static_cast<QDialog&>(d).accept();
    });
    const std::optional<FileChoice> choice = session.ChooseFile(FileDialog::SSDlg);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->fileName, folder.filePath(QStringLiteral("станция.xlsx")).toStdString());
  }
  // Another file dialog of the process used elsewhere since: Qt would start
  // the next one there; the kept folder wins.
  QTemporaryDir elsewhere;
  {
    QFileDialog other(nullptr, QStringLiteral("other"), elsewhere.path());
    other.setOption(QFileDialog::DontUseNativeDialog);
    WhenShown([&](QFileDialog& d) {
      d.selectFile(elsewhere.filePath(QStringLiteral("x.txt")));
      static_cast<QDialog&>(d).accept();
    });
    other.exec();
  }
  QString shown;
  {
    QtDialogs next(QStringLiteral("t"), {}, kept);
    WhenShown([&](QFileDialog& d) {
      shown = d.directory().absolutePath();
      d.reject();
    });
    EXPECT_FALSE(next.ChooseFile(FileDialog::SSDlg));
  }
  EXPECT_EQ(shown, folder.path());
}

}  // namespace
}  // namespace hydro
