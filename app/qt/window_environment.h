// What the Qt window needs from the desktop besides its own controls: the modal dialogs, which
// tests put fakes in place of, and the busy pointer that Qt adds to the system's desktop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <filesystem>
#include <optional>

#include "app/system_desktop.h"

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
};

// Qt's own dialogs and message boxes.
class SystemWindowEnvironment : public WindowEnvironment {
public:
    std::optional<QString> ChooseFile(QFileDialog& dialog) override;
    void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                     const QString& text) override;
};

// The system's desktop with Qt's busy pointer: the wait cursor over every window of the program.
class QtDesktop : public SystemDesktop {
public:
    void SetBusy(bool busy) override;
};

// The file-system path of a text as the user typed it, in the locale's encoding of file names.
std::filesystem::path PathOfText(const QString& text);

// The text that shows a path to the user.
QString TextOfPath(const std::filesystem::path& path);
