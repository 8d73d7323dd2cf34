// Modal dialogs under queued answers: each call returns the next answer of its kind and records
// what it asked; a call nobody answered is reported at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/gui/window_layer.h"

namespace {

// The answer queue and the request log are reached through free functions, not through the
// fixture, so what one test leaves in them is still there for the next. Both ends of a test
// therefore empty the log.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { TakeDialogRequests(); }
  void TearDown() override {
    // An answer that no dialog consumed fails the test that queued it.
    EXPECT_EQ(QueuedDialogAnswers(), 0) << "answers left over";
    TakeDialogRequests();
  }
  // Fills in the kind alone; the other fields keep their defaults, so a test sets just the ones
  // its dialog needs.
  static DialogAnswer Answer(int kind) {
    DialogAnswer answer;
    answer.kind = kind;
    return answer;
  }
};

// Answers are queued in the order of the calls below, and the request log follows the same order:
// 0 open, 1 save, 2 folder, 3 color, 4 font, 5 message.
TEST_F(DialogsTest, EachKindReturnsItsQueuedAnswer) {
  DialogAnswer open = Answer(kDialogOpenFile);
  open.paths = {"/tmp/a.ico", "/tmp/b.ico"};
  QueueDialogAnswer(open);
  DialogAnswer save = Answer(kDialogSaveFile);
  save.paths = {"/tmp/list"};
  QueueDialogAnswer(save);
  DialogAnswer folder = Answer(kDialogFolder);
  folder.paths = {"/tmp/out"};
  QueueDialogAnswer(folder);
  DialogAnswer color = Answer(kDialogColor);
  color.color = 0x0080FF;
  QueueDialogAnswer(color);
  DialogAnswer font = Answer(kDialogFont);
  font.font = {"Liberation Serif", 14, kFontBold | kFontItalic};
  QueueDialogAnswer(font);
  DialogAnswer box = Answer(kDialogMessage);
  box.button = kAnswerYes;
  QueueDialogAnswer(box);

  EXPECT_EQ(OpenFileDialog(-1, "Select Input Files", "/tmp/", "Icons|*.ico|All Files (*.*)|*.*", 0, true),
            (std::vector<std::string>{"/tmp/a.ico", "/tmp/b.ico"}));
  // The queued path comes back as it is: neither the suggested "/tmp/list.txt" nor the filter's
  // "*.txt" adds an extension to "/tmp/list".
  EXPECT_EQ(SaveFileDialog(-1, "Export", "/tmp/list.txt", "Text Files|*.txt;*.lst", 0), "/tmp/list");
  EXPECT_EQ(FolderDialog(-1, "Select Output Folder", "/tmp/"), "/tmp/out/");  // trailing '/' added
  EXPECT_EQ(ColorDialog(-1, 0x000000), 0x0080FF);
  FontChoice chosen{"Arial", 10, 0};
  // The same object carries the preset in and the choice out. The request has to copy the preset
  // before it is overwritten, which is why asked[4] below still shows Arial although chosen now
  // holds Liberation Serif.
  ASSERT_TRUE(FontDialog(-1, chosen));
  EXPECT_EQ(chosen.family, "Liberation Serif");
  EXPECT_EQ(chosen.points, 14);
  EXPECT_EQ(chosen.flags, kFontBold | kFontItalic);
  EXPECT_EQ(MessageBox(-1, "Warning", "Do you want to break the conversion?",
                       kBoxYesNo | kBoxIconWarning),
            kAnswerYes);

  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 6u);
  EXPECT_EQ(asked[0].title, "Select Input Files");
  EXPECT_TRUE(asked[0].multiple);
  EXPECT_EQ(asked[0].filter, "Icons|*.ico|All Files (*.*)|*.*");
  EXPECT_EQ(asked[1].path, "/tmp/list.txt");
  EXPECT_EQ(asked[4].font.family, "Arial");
  EXPECT_EQ(asked[5].text, "Do you want to break the conversion?");
  EXPECT_EQ(asked[5].flags, kBoxYesNo | kBoxIconWarning);
}

// Each kind has its own way of saying "cancelled": an empty list, an empty string, -1, false with
// the preset untouched, or a button.
TEST_F(DialogsTest, CancelledAnswersReadAsCancel) {
  for (int kind : {kDialogOpenFile, kDialogSaveFile, kDialogFolder, kDialogColor, kDialogFont, kDialogMessage}) {
    DialogAnswer answer = Answer(kind);
    answer.cancel = true;
    QueueDialogAnswer(answer);
  }
  EXPECT_TRUE(OpenFileDialog(-1, "t", "", "All|*.*", 0, false).empty());
  EXPECT_EQ(SaveFileDialog(-1, "t", "", "All|*.*", 0), "");
  EXPECT_EQ(FolderDialog(-1, "t", ""), "");
  // Zero could not mean cancel here, because 0x000000 is black and a valid choice.
  EXPECT_EQ(ColorDialog(-1, 0xFFFFFF), -1);
  FontChoice font{"Arial", 10, 0};
  EXPECT_FALSE(FontDialog(-1, font));
  EXPECT_EQ(font.family, "Arial");
  // A cancelled Yes/No box reads as No, while the unanswered OK box in the next test reads as
  // kAnswerCancel.
  EXPECT_EQ(MessageBox(-1, "Question", "Sure?", kBoxYesNo | kBoxIconQuestion), kAnswerNo);
}

TEST_F(DialogsTest, AnUnansweredOrMismatchedDialogIsReportedAndCancelled) {
  std::vector<DialogRequest> missing;
  // The handler collects the complaints instead of failing the test, so that they can be counted
  // below.
  SetMissingAnswerHandler([&missing](const DialogRequest& request) { missing.push_back(request); });
  EXPECT_EQ(MessageBox(-1, "Warning", "Nobody answers", kBoxOk | kBoxIconWarning), kAnswerCancel);
  DialogAnswer folder = Answer(kDialogFolder);
  folder.paths = {"/tmp/"};
  QueueDialogAnswer(folder);
  EXPECT_EQ(ColorDialog(-1, 0), -1);  // the queued answer is for another kind of dialog
  // The mismatched ColorDialog call left the folder answer in the queue, so it is still there to
  // be taken. Its path already ends in '/', and no second one is added.
  EXPECT_EQ(FolderDialog(-1, "Folder", "/"), "/tmp/");
  // The collecting handler refers to the local vector, so it must be replaced before this test
  // returns. From here on an unanswered dialog is a test failure.
  SetMissingAnswerHandler([](const DialogRequest& request) {
    ADD_FAILURE() << "a dialog was asked with no queued answer: " << request.title;
  });
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].text, "Nobody answers");
  EXPECT_EQ(missing[1].kind, kDialogColor);
}

// Runs the real dialog and lets `act` answer it as soon as it is up.
void AnswerRealDialog(std::function<void(QDialog*)> act) {
  // Must be called before the dialog, whose call blocks: the timer fires inside the dialog's own
  // event loop. While no modal dialog is up, the function schedules itself again every 10 ms, and
  // each retry carries its own copy of act.
  QTimer::singleShot(10, [act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      act(dialog);
    } else {
      AnswerRealDialog(act);
    }
  });
}

TEST(RealFontDialogTest, OkWithoutChangesGivesBackThePresetStyleAndOffersNoEffects) {
  // The switch is global, so it is turned back at the end of the test. Only EXPECT checks stand in
  // between, since a failing ASSERT would return early and leave real, blocking dialogs on for
  // later tests.
  UseQueuedDialogAnswers(false);
  // Every installed family with plain and bold styles: the dialog must not preselect a style of
  // its own (in a family whose plain style is "Book", Qt's lookup by "Normal" misses it).
  int checked = 0;
  for (const QString& family : QFontDatabase::families()) {
    bool plain = false, bold = false, italic = false;
    for (const QString& style : QFontDatabase::styles(family)) {
      const int weight = QFontDatabase::weight(family, style);
      // Slanted styles decide only whether the italic preset is tried. Without the continue, "Bold
      // Oblique" would count as the family's upright bold.
      if (style.contains("Italic") || style.contains("Oblique")) {
        italic = italic || weight == QFont::Normal;  // some families file "Oblique" as upright
        continue;
      }
      plain = plain || weight == QFont::Normal;
      bold = bold || weight == QFont::Bold;
    }
    if (!plain || !bold) continue;
    // A family with upright normal, upright bold and a normal-weight italic gets three runs (0,
    // bold, italic); one without the italic gets two.
    std::vector<int> presets = {0, kFontBold};
    if (italic) presets.push_back(kFontItalic);
    for (const int flags : presets) {
      SCOPED_TRACE(family.toStdString() + " flags " + std::to_string(flags));
      // Stays -1 if the callback never ran, so the check for 0 below also proves that the real
      // dialog was up and answered.
      int visibleBoxes = -1;
      AnswerRealDialog([&visibleBoxes](QDialog* dialog) {
        visibleBoxes = 0;
        // Adds 1 for each check box that shows whenever the dialog does; boxes hidden explicitly
        // add 0.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) visibleBoxes += box->isVisibleTo(dialog);
        dialog->accept();
      });
      FontChoice font;
      font.family = family.toStdString();
      font.points = 12;
      font.flags = flags;
      EXPECT_TRUE(FontDialog(-1, font));
      EXPECT_EQ(font.flags, flags);
      EXPECT_EQ(font.points, 12);
      EXPECT_EQ(visibleBoxes, 0) << "underline or strike-out offered";
    }
    ++checked;
  }
  UseQueuedDialogAnswers(true);
  // Without this check a machine lacking suitable fonts would skip the whole loop and pass with
  // nothing tested.
  EXPECT_GT(checked, 0) << "no font family with plain and bold styles installed";
}

TEST(RealFontDialogTest, OpensOnTheFaceTheLoaderUsesAndShowsItsSample) {
  UseQueuedDialogAnswers(false);
  // Installed, aliased to a metric twin, and absent: each opens on fontconfig's match, and OK
  // without changes hands back a family the watermark loads as itself.
  for (const char* family : {"Liberation Serif", "Arial", "Tahoma", "Verdana", "Glintrove Imaginary Sans"}) {
    SCOPED_TRACE(family);
    const std::string matched = MatchFontFamily(family, 0);
    ASSERT_FALSE(matched.empty());
    std::string sample;
    int sampleHeight = -1, textHeight = 0;
    AnswerRealDialog([&](QDialog* dialog) {
      for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
        QLineEdit* edit = group->findChild<QLineEdit*>();
        if (edit == nullptr || !group->isVisibleTo(dialog)) continue;
        sample = edit->text().toStdString();
        sampleHeight = edit->height();
        textHeight = QFontMetrics(edit->font()).height();
      }
      dialog->accept();
    });
    FontChoice font{family, 14, 0};
    ASSERT_TRUE(FontDialog(-1, font));
    EXPECT_EQ(font.family, matched);
    EXPECT_FALSE(sample.empty());
    EXPECT_GE(sampleHeight, textHeight) << "the sample text does not fit its box";
    ASSERT_TRUE(LoadFont(0, font.family, font.points, font.flags));
    EXPECT_EQ(FontFamilyName(*GetFont(0)), font.family);
    FreeFont(0);
  }
  UseQueuedDialogAnswers(true);
}

}  // namespace
