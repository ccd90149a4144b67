// Form1 on the offscreen platform, with the dialog, the message boxes and the viewer faked.
#include "app/qt/form1.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/qt/window_environment.h"
#include "scenario/check_error.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// One message box as the fake saw it. ShowMessage fills it in during the click, and the test reads
// it once the click has returned.
struct Message {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    bool busy;  // whether the busy pointer was on when the message showed
};

// overrideCursor() gives null when no override cursor is set, so the null test has to come before
// shape() is asked for.
bool BusyPointerShown() {
    return QApplication::overrideCursor() != nullptr &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Answers the dialog as the test says and records every message.
class FakeEnvironment : public WindowEnvironment {
public:
    // Copies the dialog's settings without running the dialog, then answers for the user. An empty
    // dialogAnswer means the dialog was cancelled, and a new fake starts that way.
    std::optional<QString> ChooseFile(QFileDialog& dialog) override {
        dialogTitles.push_back(dialog.windowTitle());
        dialogFilters = dialog.nameFilters();
        dialogFileMode = dialog.fileMode();
        dialogAcceptMode = dialog.acceptMode();
        return dialogAnswer;
    }
    void ShowMessage(QWidget*, QMessageBox::Icon icon, const QString& caption,
                     const QString& text) override {
        // The pointer is sampled during the call. Once the click has returned, the pointer is back
        // and no test could tell whether the message had shown under a busy one.
        messages.push_back({icon, caption, text, BusyPointerShown()});
    }

    std::optional<QString> dialogAnswer;
    // Grows by one with each dialog, while the filters and the two modes below hold the latest
    // dialog's values.
    std::vector<QString> dialogTitles;
    QStringList dialogFilters;
    // AnyFile here and AcceptSave below differ from what the browse test expects, so that test
    // cannot pass on values that no dialog has set.
    QFileDialog::FileMode dialogFileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode dialogAcceptMode = QFileDialog::AcceptSave;
    std::vector<Message> messages;
};

// Qt's busy pointer over a program folder and a viewer start that the test sets and records.
class FakeDesktop : public QtDesktop {
public:
    // The parameter has the member's name, so inside the initialiser's brackets folder means the
    // parameter, which is moved into the member.
    explicit FakeDesktop(fs::path folder) : folder(std::move(folder)) {}

    fs::path ProgramFolder() override { return folder; }
    // Records the path and the pointer before it may throw, so a failed start is still counted and
    // the two lists keep the same length.
    void StartViewer(const fs::path& reportPath) override {
        viewerStarts.push_back(reportPath);
        busyWhileStarting.push_back(BusyPointerShown());
        if (viewerFails) throw CheckError("ビューアーを起動できません。");
    }

    fs::path folder;
    std::vector<fs::path> viewerStarts;
    std::vector<bool> busyWhileStarting;
    bool viewerFails = false;
};

// Paths go into the box and into the expected values through this one conversion, so both sides of
// a comparison take the same form.
QString Text(const fs::path& path) { return TextOfPath(path); }

// Holds the scenarios next to what they should yield: findings.snr goes with
// findings.expected.report and clean.snr with clean.expected.report.
const fs::path kDataFolder = fs::path(TEST_DATA_DIR) / "cli";

// Drops data on a widget the way the desktop does: the drag enters, then the data is dropped.
void DropOn(QWidget* target, const QMimeData& data) {
    QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs the handlers before it returns. The events can therefore live on the stack,
    // and the drag has had its answer before the drop follows.
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot whose
// name ends in _data supplies the rows for the test it is named after, and init and cleanup then
// surround each row.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The order follows what depends on what: the folder is made before the desktop is given
        // it, and the form is built last, from both fakes.
        temp.emplace();
        programFolder = temp->Path() / "program";
        fs::create_directory(programFolder);
        environment.emplace();
        desktop.emplace(programFolder);
        form.emplace(*environment, *desktop);
    }
    void cleanup() {
        // Takes everything down in the reverse order of init: the form goes before the fakes it
        // was built with, and the temporary folder goes last.
        form.reset();
        desktop.reset();
        environment.reset();
        temp.reset();
    }

    void windowHasItsCaptionSizeAndFrame() {
        QCOMPARE(form->windowTitle(),
                 QString::fromUtf8("カザリオンシナリオ 整合性確認ツール「ほろみねチェッカー」"));
        QCOMPARE(form->size(), QSize(646, 126));
        // A window whose minimum and maximum sizes are equal cannot be resized, so these two
        // checks hold the size fixed and the one above only says where it starts.
        QCOMPARE(form->minimumSize(), QSize(646, 126));
        QCOMPARE(form->maximumSize(), QSize(646, 126));
        Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!form->windowIcon().isNull());
        QVERIFY(form->acceptDrops());
    }

    void controlsHaveTheirPlacesAndCaptions() {
        struct Control {
            QWidget* widget;
            QRect place;
            const char* caption;
        };
        // Places are x, y, width and height inside the parent. The path box starts at 24 and is
        // 521 wide, so it ends at 545, and the button beside it starts 15 pixels further on at
        // 560.
        const Control kControls[] = {
            {form->txtPath, QRect(24, 40, 521, 25), ""},
            {form->cmdBrowse, QRect(560, 40, 65, 25), "参照"},
            {form->cmdCheck, QRect(232, 80, 65, 25), "確認"},
            {form->cmdClose, QRect(328, 80, 65, 25), "閉じる"},
            {form->Label1, QRect(24, 16, 305, 17), "カザリオンシナリオファイルを選択してください"},
        };
        for (const Control& control : kControls) {
            QCOMPARE(control.widget->geometry(), control.place);
            QString caption;
            // The widget's own type picks the checks. Whatever is neither a button nor a label is
            // taken for a line edit without a test, so a row with another kind of control needs a
            // branch of its own.
            if (auto* button = qobject_cast<QPushButton*>(control.widget)) {
                caption = button->text();
                // Both flags have to be off: in a dialog an auto-default button acts as the
                // default one while it has the focus, and Enter would then press it.
                QVERIFY(!button->isDefault());
                QVERIFY(!button->autoDefault());
            } else if (auto* label = qobject_cast<QLabel*>(control.widget)) {
                caption = label->text();
                QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            } else {
                caption = qobject_cast<QLineEdit*>(control.widget)->text();
            }
            QCOMPARE(caption, QString::fromUtf8(control.caption));
            // No control is drawn with a glyph its font lacks.
            QFontMetrics metrics(control.widget->font());
            // toUcs4 gives whole code points, so a character stored as a surrogate pair is looked
            // up once and not as two halves. The path box has an empty caption and passes without
            // a lookup.
            for (char32_t character : caption.toUcs4()) {
                QVERIFY2(metrics.inFontUcs4(character), qPrintable(caption));
            }
        }
        // At 96 dots per inch 11.25 points are 15 pixels: 11.25 × 96 / 72.
        QCOMPARE(form->font().pointSizeF(), 11.25);
        QCOMPARE(form->font().weight(), QFont::Normal);
    }

    void focusStartsInThePathBoxAndTabFollowsTheOrder() {
        form->show();
        // The application has a focus widget only while one of its windows is active, so the
        // window is activated and waited for before the focus is read or a key is sent.
        QApplication::setActiveWindow(&*form);
        QVERIFY(QTest::qWaitForWindowActive(&*form));
        QCOMPARE(QApplication::focusWidget(), form->txtPath);
        // Starts with the control after the path box and ends with the path box, so the fourth Tab
        // shows that the chain closes. Label1 is left out because it takes no focus.
        const QWidget* kOrder[] = {form->cmdBrowse, form->cmdCheck, form->cmdClose, form->txtPath};
        for (const QWidget* next : kOrder) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Also run on X11 with a window manager, which frames the window only after it is shown.
    void windowIsCentredWhenLoaded() {
        form->show();
        // Until the window manager has added its frame, frameGeometry() equals geometry() and the
        // centring would be measured without title bar and borders. On other platforms there may
        // be no frame to wait for.
        if (QGuiApplication::platformName() == u"xcb") {
            QTRY_VERIFY(form->frameGeometry() != form->geometry());
        }
        QRect screenArea = form->screen()->geometry();
        // Gives the larger of the two distances, across and down, between the frame's corner and
        // the centred place. Dividing by 2.0 keeps the halves: on a screen 800 wide a frame of 646
        // belongs at 77, but one of 647 at 76.5, which no whole pixel meets.
        auto offCentre = [&] {
            QRect outer = form->frameGeometry();
            return std::max(std::abs(outer.left() - screenArea.left() -
                                     (screenArea.width() - outer.width()) / 2.0),
                            std::abs(outer.top() - screenArea.top() -
                                     (screenArea.height() - outer.height()) / 2.0));
        };
        // One pixel is allowed for such halves. The check is repeated because a window manager may
        // place the window some time after show() has returned, and offCentre reads the frame anew
        // at each try.
        QTRY_VERIFY2(offCentre() <= 1, qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                                      .arg(form->frameGeometry().left())
                                                      .arg(form->frameGeometry().top())
                                                      .arg(form->frameGeometry().width())
                                                      .arg(form->frameGeometry().height())
                                                      .arg(screenArea.width())
                                                      .arg(screenArea.height())));
    }

    void windowShownAgainStaysWhereItWasPut() {
        form->show();
        // For a window, move() places the corner of the frame and not of the area inside it, so
        // the check below compares with frameGeometry().
        form->move(10, 20);
        form->hide();
        // If this second show centred the window again, the place the user gave it would be lost.
        form->show();
        QCOMPARE(form->frameGeometry().topLeft(), QPoint(10, 20));
    }

    void checkRejectsWhatNamesNoFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString empty = QString::fromUtf8("カザリオンシナリオを選択してください");
        const QString missing = QString::fromUtf8("指定されたファイルが存在しません");
        QTest::newRow("empty box") << QString() << empty;
        QTest::newRow("missing file") << Text(programFolder / "none.snr") << missing;
        // The folder exists, so this row shows that existing is not enough: the path has to name a
        // file.
        QTest::newRow("folder") << Text(programFolder) << missing;
        // Spaces are not trimmed to an empty box. They count as a name that no file has, so this
        // row gets the other message.
        QTest::newRow("spaces only") << QStringLiteral("   ") << missing;
        // clean.snr itself exists, and the NUL added to its name is what makes the path match no
        // file. Code that stopped reading at the NUL would find the file and run the check.
        QTest::newRow("malformed name")
            << Text(kDataFolder / "clean.snr") + QChar(u'\0') << missing;
    }
    void checkRejectsWhatNamesNoFile() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        form->txtPath->setText(text);
        form->cmdCheck->click();
        QCOMPARE(environment->messages.size(), 1u);
        QCOMPARE(environment->messages[0].icon, QMessageBox::Information);
        QCOMPARE(environment->messages[0].caption, QString::fromUtf8("ほろみねチェッカー"));
        QCOMPARE(environment->messages[0].text, message);
        // A refused text leaves nothing behind: no report, no viewer start, and the box still
        // holds what was typed, ready to be corrected.
        QVERIFY(!fs::exists(programFolder / "check.txt"));
        QVERIFY(desktop->viewerStarts.empty());
        QCOMPARE(form->txtPath->text(), text);
    }

    void eachPressWritesCheckTxtAndStartsTheViewer() {
        // A typed path may name a file of any extension.
        fs::path scenario = temp->Path() / "scenario.txt";
        WriteFileBytes(scenario, ReadFileBytes(kDataFolder / "findings.snr"));
        form->txtPath->setText(Text(scenario));
        const std::string expected = ReadFileBytes(kDataFolder / "findings.expected.report");
        fs::path report = programFolder / "check.txt";
        // The second press has to replace the report and not add to it, so the file must equal the
        // same expected bytes again. The viewer starts do add up: the vector compared with them
        // holds the report's path once after the first press and twice after the second.
        for (std::size_t press = 1; press <= 2; ++press) {
            form->cmdCheck->click();
            QCOMPARE(ReadFileBytes(report), expected);
            QCOMPARE(desktop->viewerStarts, std::vector<fs::path>(press, report));
            // The pointer is busy while the viewer starts and gone once the click returns, so it
            // has to be given back after StartViewer and not before.
            QVERIFY(desktop->busyWhileStarting.back());
            QVERIFY(QApplication::overrideCursor() == nullptr);
            QVERIFY(environment->messages.empty());
            QCOMPARE(form->txtPath->text(), Text(scenario));
            QVERIFY(form->Report().hasEntryLines);
        }
    }

    void failedRunShowsTheCriticalMessageAndKeepsTheEarlierReport() {
        fs::path report = programFolder / "check.txt";
        // Bytes that no check would write, so the comparison at the end shows that a failed run
        // left the old report alone.
        WriteFileBytes(report, "earlier report\r\n");
        form->txtPath->setText(Text(kDataFolder / "not-shift-jis.snr"));
        form->cmdCheck->click();
        QCOMPARE(environment->messages.size(), 1u);
        // A reference into the vector, good as long as no further message is recorded.
        const Message& message = environment->messages[0];
        QCOMPARE(message.icon, QMessageBox::Critical);
        QCOMPARE(message.caption, QString::fromUtf8("ほろみねチェッカー"));
        // A heading that the viewer failure below shares, a CR LF, then the reason with its line,
        // its byte position and the bytes themselves.
        QCOMPARE(message.text,
                 QString::fromUtf8("チェックに失敗しました。\r\n3行目：Shift_JIS（CP932）"
                                   "として読めないバイト列があります（7バイト目：0x81 "
                                   "0x7F）。"));
        // The message waits for the user, so the busy pointer has to be taken off before it shows
        // and not merely by the end of the click.
        QVERIFY(!message.busy);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(ReadFileBytes(report), std::string("earlier report\r\n"));
        QVERIFY(desktop->viewerStarts.empty());
    }

    void viewerThatCannotStartEndsInTheFailureMessage() {
        // clean.snr can be checked without a failure, so the viewer start is the one step that
        // goes wrong here.
        desktop->viewerFails = true;
        form->txtPath->setText(Text(kDataFolder / "clean.snr"));
        form->cmdCheck->click();
        QCOMPARE(environment->messages.size(), 1u);
        QCOMPARE(environment->messages[0].icon, QMessageBox::Critical);
        // The text thrown by the fake stands after the usual heading, so an error from the viewer
        // start reaches the user the way a failed check does.
        QCOMPARE(environment->messages[0].text,
                 QString::fromUtf8("チェックに失敗しました。\r\nビューアーを起動できません。"));
        // The new report was written before the viewer was asked for.
        QCOMPARE(ReadFileBytes(programFolder / "check.txt"),
                 ReadFileBytes(kDataFolder / "clean.expected.report"));
    }

    void droppedFilesPutTheFirstIntoThePathBox_data() {
        QTest::addColumn<bool>("onPathBox");
        QTest::newRow("on the path box") << true;
        QTest::newRow("on the window") << false;
    }
    void droppedFilesPutTheFirstIntoThePathBox() {
        QFETCH(bool, onPathBox);
        // Pointers to two different widget classes have no common type for the conditional, so one
        // arm is cast to their base.
        QWidget* target = onPathBox ? static_cast<QWidget*>(form->txtPath) : &*form;
        // Makes a wrongly accepted drop visible: the text drop below has to leave this word in
        // place.
        form->txtPath->setText(QStringLiteral("typed"));

        QMimeData text;
        text.setText(QStringLiteral("/some/dropped/text"));
        DropOn(target, text);
        QCOMPARE(form->txtPath->text(), QStringLiteral("typed"));

        QMimeData files;
        // A folder or a file of any kind is taken as it is, and nothing is run.
        files.setUrls({QUrl::fromLocalFile(Text(programFolder)),
                       QUrl::fromLocalFile(QStringLiteral("/b/second.snr")),
                       QUrl::fromLocalFile(QStringLiteral("/c/third.snr"))});
        DropOn(target, files);
        // The dropped path replaces the old text whole, and the second and third files are passed
        // over without a message.
        QCOMPARE(form->txtPath->text(), Text(programFolder));
        QVERIFY(environment->messages.empty());
        QVERIFY(desktop->viewerStarts.empty());
    }

    void browseSetsUpTheDialogAndCancelKeepsTheText() {
        form->txtPath->setText(QStringLiteral("typed by hand"));
        // dialogAnswer is still empty, so this click counts as a cancel, yet the fake has already
        // noted how the dialog was set up.
        form->cmdBrowse->click();
        QCOMPARE(environment->dialogTitles, std::vector<QString>{QString::fromUtf8(
                                                "カザリオンシナリオファイルを選択してください。")});
        QCOMPARE(environment->dialogFilters,
                 QStringList{QString::fromUtf8("カザリオンシナリオファイル(*.snr)")});
        QCOMPARE(environment->dialogFileMode, QFileDialog::ExistingFile);
        QCOMPARE(environment->dialogAcceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(form->txtPath->text(), QStringLiteral("typed by hand"));

        QString chosen = Text(kDataFolder / "clean.snr");
        // The same button now gets an answer, and the chosen text has to arrive in the box
        // unchanged.
        environment->dialogAnswer = chosen;
        form->cmdBrowse->click();
        QCOMPARE(form->txtPath->text(), chosen);
        QVERIFY(environment->messages.empty());
    }

    void closeButtonClosesTheWindow() {
        // Without this the last check would prove nothing, as a window that was not shown is not
        // visible either.
        form->show();
        QVERIFY(form->isVisible());
        form->cmdClose->click();
        QVERIFY(!form->isVisible());
    }

private:
    // Qt Test uses one Form1Test object for all the slots, so what a test needs is held in
    // optionals that init fills anew and cleanup empties.
    std::optional<TempFolder> temp;
    fs::path programFolder;
    std::optional<FakeEnvironment> environment;
    std::optional<FakeDesktop> desktop;
    std::optional<Form1> form;
};

// Supplies a main() with the QApplication that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
