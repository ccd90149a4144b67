// What the window needs from the desktop besides its own controls: the modal dialogs, the
// program's folder and the report viewer. The desktop provides them; tests put fakes in their
// place.
#pragma once

#include <QMessageBox>
#include <QString>
#include <filesystem>
#include <optional>

class QFileDialog;
class QWidget;

class WindowEnvironment {
public:
    virtual ~WindowEnvironment() = default;
    // Shows the prepared dialog modally: the chosen file's path, or nothing when cancelled.
    virtual std::optional<QString> ChooseFile(QFileDialog& dialog) = 0;
    // A modal message box with an OK button only.
    virtual void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                             const QString& text) = 0;
    // The folder that holds the program's executable.
    virtual std::filesystem::path ProgramFolder() = 0;
    // Opens the report in the viewer without waiting for it; throws CheckError when it cannot.
    virtual void StartViewer(const std::filesystem::path& reportPath) = 0;
};

// The real desktop: Qt's dialogs, the executable's folder, Notepad on Windows and
// horomine-report-viewer (beside the executable) elsewhere.
class DesktopEnvironment : public WindowEnvironment {
public:
    std::optional<QString> ChooseFile(QFileDialog& dialog) override;
    void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                     const QString& text) override;
    std::filesystem::path ProgramFolder() override;
    void StartViewer(const std::filesystem::path& reportPath) override;
};

// The viewer's program name on systems without Notepad.
inline constexpr const char* kReportViewerProgram = "horomine-report-viewer";

// The file-system path of a text as the user typed it, in the platform's own encoding.
std::filesystem::path PathOfText(const QString& text);

// The text that shows a path to the user, in the platform's separators.
QString TextOfPath(const std::filesystem::path& path);
