// Form1, the tool's one window: the path box, browsing, dropping and the check button.
#pragma once

#include <QWidget>
#include <initializer_list>

#include "app/form1_logic.h"

class Desktop;
class QCoreApplication;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class WindowEnvironment;

// The Qt view of Form1: its controls and events; what the handlers decide is Form1Logic's, and
// the run goes through desktop.
class Form1 : public QWidget, private Form1View {
public:
    Form1(WindowEnvironment& environment, Desktop& desktop, QWidget* parent = nullptr);

    // Centres the window's frame on its screen: when the window is first shown, and once more
    // when a window manager that frames it only later (as on X11) has put its frame around it.
    void Form_Load();
    void cmdBrowse_Click();
    void cmdCheck_Click();
    void cmdClose_Click();
    void Form_OLEDragDrop(const QMimeData& data);
    void txtPath_OLEDragDrop(const QMimeData& data);

    // The report of the last run, kept until the next run empties it.
    const ReportText& Report() const { return logic.Report(); }

    QLineEdit* txtPath;
    QPushButton* cmdBrowse;
    QPushButton* cmdCheck;
    QPushButton* cmdClose;
    QLabel* Label1;
    QFileDialog* dlgMain;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BoxText PathBoxText() override;
    void SetPathBoxText(const BoxText& text) override;
    void ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) override;
    std::optional<BoxText> ChooseScenarioFile(const std::filesystem::path& startFolder) override;
    ScreenRect ScreenArea() override;
    ScreenRect OuterPlace() override;
    void MoveOuterTo(int left, int top) override;
    void CloseWindow() override;

    WindowEnvironment& environment;
    Form1Logic logic;
    // Shown before its frame was known: the frame still has to be centred when it comes.
    bool awaitingFrame = false;
};

// The widths a font's characters must have.
enum class FontPitch {
    Any,
    // Every half-width character one width and every full-width one twice that, so that text
    // laid out in columns of characters stays in its columns.
    Fixed,
};

// The first of the preferred families that is installed with Japanese glyphs and the pitch,
// otherwise any such installed family, at the given size in normal weight. The choice goes by
// the fonts themselves: a family's name depends on the desktop's language. With no such family,
// the system's fixed-width font for FontPitch::Fixed and the application's font otherwise.
QFont JapaneseFont(std::initializer_list<const char*> preferred, double pointSize,
                   FontPitch pitch = FontPitch::Any);

// The font of the window and its controls: kWindowFontFamily at kWindowFontPoints where it is
// installed, otherwise an installed Japanese font at that size, so that every caption has its
// glyphs.
QFont WindowFont();

// Qt's own texts (the file dialog's buttons and labels) in Japanese, like everything else the
// tool shows, where Qt's translations are installed; English otherwise.
void UseJapaneseQtTexts(QCoreApplication& application);

// The program's icon, drawn for it.
QIcon ProgramIcon();
