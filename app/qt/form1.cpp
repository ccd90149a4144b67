// Form1, the tool's one window: the path box, browsing, dropping and the check button.
#include "app/qt/form1.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/qt/window_environment.h"

namespace {

// The local files of dropped data, in their order; empty when the data carries no file list.
std::vector<BoxText> DroppedFiles(const QMimeData& data) {
    std::vector<BoxText> files;
    if (!data.hasUrls()) return files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            files.push_back(PathOfText(QDir::toNativeSeparators(url.toLocalFile())).native());
        }
    }
    return files;
}

bool CarriesFiles(const QMimeData* data) {
    return data != nullptr && !DroppedFiles(*data).empty();
}

QRect PlaceOf(const ControlPlace& place) {
    return QRect(place.left, place.top, place.width, place.height);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(place);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Whether the font's half-width characters all have one width and its full-width ones twice
// that, each drawn by the font itself.
bool HasFixedWidths(const QFont& font) {
    // The font database's fixed-pitch flag is no help here: fontconfig calls most Japanese
    // fixed-width fonts "dual-width", and the flag is set only for single-width ones.
    static const QString kHalfWidth = QStringLiteral("0iW* -|｡ｱ");
    static const QString kFullWidth = QString::fromUtf8("一＊あ■　");
    QFontMetricsF metrics(font);
    qreal width = metrics.horizontalAdvance(kHalfWidth.front());
    if (width <= 0) return false;
    // Half and full width are each rounded to the font engine's 64ths of a pixel.
    auto hasWidth = [&metrics](QChar character, qreal expected) {
        return metrics.inFont(character) &&
               std::abs(metrics.horizontalAdvance(character) - expected) <= 1.0 / 64;
    };
    return std::all_of(kHalfWidth.begin(), kHalfWidth.end(),
                       [&](QChar character) { return hasWidth(character, width); }) &&
           std::all_of(kFullWidth.begin(), kFullWidth.end(),
                       [&](QChar character) { return hasWidth(character, 2 * width); });
}

}  // namespace

Form1::Form1(WindowEnvironment& environment, Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      environment(environment),
      logic(*this, desktop) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    setFixedSize(kClientWidth, kClientHeight);
    setAcceptDrops(true);

    // Created in tab order, which is the focus order Qt gives them.
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setGeometry(PlaceOf(kTxtPathPlace));
    // Drops on the box go to txtPath_OLEDragDrop instead of the box's own text dropping.
    txtPath->installEventFilter(this);
    cmdBrowse = MakeButton(this, "cmdBrowse", kBrowseCaption, PlaceOf(kBrowsePlace));
    cmdCheck = MakeButton(this, "cmdCheck", kCheckCaption, PlaceOf(kCheckPlace));
    cmdClose = MakeButton(this, "cmdClose", kCloseCaption, PlaceOf(kClosePlace));
    Label1 = new QLabel(QString::fromUtf8(kLabel1Caption), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(PlaceOf(kLabel1Place));
    Label1->setFocusPolicy(Qt::NoFocus);
    setTabOrder(txtPath, cmdBrowse);
    setTabOrder(cmdBrowse, cmdCheck);
    setTabOrder(cmdCheck, cmdClose);
    txtPath->setFocus();

    dlgMain = new QFileDialog(this);
    dlgMain->setObjectName(QStringLiteral("dlgMain"));

    connect(cmdBrowse, &QPushButton::clicked, this, &Form1::cmdBrowse_Click);
    connect(cmdCheck, &QPushButton::clicked, this, &Form1::cmdCheck_Click);
    connect(cmdClose, &QPushButton::clicked, this, &Form1::cmdClose_Click);
}

void Form1::Form_Load() { logic.Form_Load(); }
void Form1::cmdBrowse_Click() { logic.cmdBrowse_Click(); }
void Form1::cmdCheck_Click() { logic.cmdCheck_Click(); }
void Form1::cmdClose_Click() { logic.cmdClose_Click(); }

void Form1::Form_OLEDragDrop(const QMimeData& data) { logic.Form_OLEDragDrop(DroppedFiles(data)); }

void Form1::txtPath_OLEDragDrop(const QMimeData& data) {
    logic.txtPath_OLEDragDrop(DroppedFiles(data));
}

BoxText Form1::PathBoxText() { return PathOfText(txtPath->text()).native(); }

void Form1::SetPathBoxText(const BoxText& text) {
    txtPath->setText(TextOfPath(std::filesystem::path(text)));
}

void Form1::ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) {
    environment.ShowMessage(
        this, icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::Information,
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<BoxText> Form1::ChooseScenarioFile(const std::filesystem::path& startFolder) {
    dlgMain->setWindowTitle(QString::fromUtf8(kDialogTitle));
    dlgMain->setNameFilter(QString::fromUtf8(kDialogFilter));
    dlgMain->setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file in an existing folder can be chosen.
    dlgMain->setFileMode(QFileDialog::ExistingFile);
    if (!startFolder.empty()) dlgMain->setDirectory(TextOfPath(startFolder));
    std::optional<QString> chosen = environment.ChooseFile(*dlgMain);
    if (!chosen) return std::nullopt;
    return PathOfText(QDir::toNativeSeparators(*chosen)).native();
}

ScreenRect Form1::ScreenArea() {
    QRect area = screen()->geometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

ScreenRect Form1::OuterPlace() {
    QRect outer = frameGeometry();
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

void Form1::MoveOuterTo(int left, int top) { move(left, top); }

void Form1::CloseWindow() { close(); }

bool Form1::event(QEvent* event) {
    // An X11 window manager puts its frame around the window only after it is mapped; it is
    // known by the time the window is first painted, moved or activated.
    bool mayShowFrame = event->type() == QEvent::Paint || event->type() == QEvent::Move ||
                        event->type() == QEvent::WindowActivate;
    if (awaitingFrame && mayShowFrame && frameGeometry() != geometry()) {
        // While the window manager is still framing it, Qt can report a frame that does not even
        // hold the window (1 × 1) and keep it until the window moves: the window is centred on
        // that one, which makes Qt read the frame again, and then once more on the real one.
        awaitingFrame = !frameGeometry().contains(geometry());
        Form_Load();
    }
    return QWidget::event(event);
}

void Form1::showEvent(QShowEvent* event) {
    if (logic.Showing()) awaitingFrame = frameGeometry() == geometry();
    QWidget::showEvent(event);
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (CarriesFiles(event->mimeData())) event->acceptProposedAction();
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
    if (CarriesFiles(event->mimeData())) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    if (event->mimeData() == nullptr) return;
    Form_OLEDragDrop(*event->mimeData());
    event->acceptProposedAction();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtPath) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (CarriesFiles(drag->mimeData())) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData() != nullptr) txtPath_OLEDragDrop(*drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

QFont JapaneseFont(std::initializer_list<const char*> preferred, double pointSize,
                   FontPitch pitch) {
    auto sized = [pointSize](QFont font) {
        font.setPointSizeF(pointSize);
        font.setWeight(QFont::Normal);
        font.setItalic(false);
        return font;
    };
    auto fontOf = [&sized](const QString& family) {
        QFont font = QApplication::font();
        font.setFamily(family);
        return sized(font);
    };
    auto fits = [&](const QString& family) {
        return pitch == FontPitch::Any || HasFixedWidths(fontOf(family));
    };
    QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    for (const char* name : preferred) {
        QString family = QString::fromUtf8(name);
        if (installed.contains(family, Qt::CaseInsensitive) && fits(family)) return fontOf(family);
    }
    for (const QString& family : installed) {
        if (fits(family)) return fontOf(family);
    }
    return sized(pitch == FontPitch::Fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                           : QApplication::font());
}

QFont WindowFont() {
    // Families are listed under their Japanese names in a Japanese locale, under their English
    // names elsewhere: both are looked for.
    return JapaneseFont(
        {kWindowFontFamily, "MS PGothic", "IPA Pゴシック", "IPAPGothic", "Noto Sans CJK JP",
         "IPAゴシック", "IPAGothic", "Yu Gothic UI", "Meiryo UI", "Meiryo"},
        kWindowFontPoints);
}

void UseJapaneseQtTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/horomine/icons/horomine-checker.png")); }
