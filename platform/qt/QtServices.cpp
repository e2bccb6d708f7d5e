/*
 * Implements the runtime's user services with Qt: message boxes, file, print and colour dialogs,
 * starting programs, opening documents and help. Each dialog goes through OnWindowThread, so a
 * call from a worker thread blocks until the window thread has shown it and filled in the result.
 * Dialogs get their owner from Owner, which prefers the modal widget, then the active window, then
 * the most recently activated top-level window still visible. That last list is kept up to date by
 * a connection that WatchActivation makes once an application object exists.
 */
#include "QtServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <map>

#include "platform/gfx/QtAnsiText.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtTextFit.h"
#include "platform/runtime/FileFilter.h"

namespace qtp {

namespace {

// Runs `work` on the window thread; from another thread the caller waits for it.
void OnWindowThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object, or when already on the window thread, the work runs directly.
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // The blocking connection is what keeps the caller's references, captured by the work, alive
    // until it has run.
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

// Path texts use '\' or '/'; Qt wants '/'.
QString PathText(const std::string& path) {
    return gfx::AnsiToQString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Any result other than the seven known ones gets an Ok button.
QMessageBox::StandardButton StandardButtonOf(int result) {
    switch (result) {
        case rt::IDOK:
            return QMessageBox::Ok;
        case rt::IDCANCEL:
            return QMessageBox::Cancel;
        case rt::IDABORT:
            return QMessageBox::Abort;
        case rt::IDRETRY:
            return QMessageBox::Retry;
        case rt::IDIGNORE:
            return QMessageBox::Ignore;
        case rt::IDYES:
            return QMessageBox::Yes;
        case rt::IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(rt::MessageIcon icon) {
    switch (icon) {
        case rt::MessageIcon::Stop:
            return QMessageBox::Critical;
        case rt::MessageIcon::Question:
            return QMessageBox::Question;
        case rt::MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case rt::MessageIcon::Information:
            return QMessageBox::Information;
        case rt::MessageIcon::None:
            break;
    }
    // MessageIcon::None, and any value outside the enumerators, shows no icon.
    return QMessageBox::NoIcon;
}

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned style) {
    const rt::MessageBoxLayout layout = rt::DecodeMessageBoxStyle(style);
    QMessageBox box(owner);
    box.setWindowTitle(gfx::AnsiToQString(caption));
    box.setText(gfx::AnsiToQString(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(IconOf(layout.icon));
    // Maps each added button back to the runtime result it stands for, so the clicked button can
    // be turned into a return value.
    std::map<QAbstractButton*, int> results;
    for (int result : layout.buttons) {
        QPushButton* button = box.addButton(StandardButtonOf(result));
        results[button] = result;
        if (result == layout.defaultButton)
            box.setDefaultButton(button);
        if (result == layout.escapeResult)
            box.setEscapeButton(button);
    }
    // A short text under a long caption: the box grows until its frame shows the caption whole
    // (the box sizes itself by its layout, so the room is a row of the layout).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleRoom(box, box.windowTitle()), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    box.exec();
    const auto it = results.find(box.clickedButton());
    if (it != results.end())
        return it->second;
    // When the box closes without a mapped button, the escape result is returned, or the default
    // button if the escape result is 0.
    return layout.escapeResult != 0 ? layout.escapeResult : layout.defaultButton;
}

bool ShowFileDialog(QWidget* owner, rt::FileDialogKind kind, rt::FileDialogOptions& options) {
    QFileDialog dialog(owner, gfx::AnsiToQString(options.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = kind == rt::FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog can require an existing file; a save dialog always accepts any name.
    dialog.setFileMode(!save && options.fileMustExist ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    if (save && !options.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList nameFilters;
    for (const rt::FileFilterEntry& entry : rt::ParseFileFilter(options.filter))
        nameFilters << gfx::AnsiToQString(rt::FilterDisplayText(entry));
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // filterIndex counts from 1: with three filters, 2 selects nameFilters[1]; 0 or an index
        // past the end selects the first.
        const int index = options.filterIndex >= 1 && options.filterIndex <= nameFilters.size()
                              ? options.filterIndex - 1
                              : 0;
        dialog.selectNameFilter(nameFilters[index]);
    }
    if (!options.initialDir.empty())
        dialog.setDirectory(PathText(options.initialDir));
    if (!options.fileName.empty())
        dialog.selectFile(PathText(options.fileName));
    // A cancelled dialog, or one that returns no file, leaves options unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    options.fileName = gfx::QStringToAnsi(dialog.selectedFiles().first());
    // The chosen filter goes back 1-based; a filter not in the list leaves filterIndex as it was.
    const qsizetype chosen = nameFilters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        options.filterIndex = static_cast<int>(chosen) + 1;
    return true;
}

}  // namespace

QtServices::QtServices() {
    // Without an application object nothing is watched yet; Owner tries again each time.
    WatchActivation();
}

QtServices::~QtServices() = default;

void QtServices::WatchActivation() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (activationWatch_ || !app)
        return;
    activationWatch_ = std::make_unique<QObject>();
    QObject::connect(
        app, &QGuiApplication::focusWindowChanged, activationWatch_.get(), [this](QWindow* window) {
            QWidget* active = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (window && widget->windowHandle() == window)
                    active = widget;
            std::erase_if(activated_,
                          [active](const QPointer<QWidget>& w) { return !w || w == active; });
            if (active)
                activated_.emplace_back(active);
        });
}

QWidget* QtServices::Owner() {
    WatchActivation();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Searches from the most recent activation back, skipping destroyed and hidden windows; null
    // when none is left, which gives the dialog no owner.
    for (auto it = activated_.rbegin(); it != activated_.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return nullptr;
}

int QtServices::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    // The value returned if the work does not run, for instance when the blocking call cannot be
    // made.
    int result = rt::IDCANCEL;
    OnWindowThread([&] { result = ShowMessageBox(Owner(), text, caption, style); });
    return result;
}

bool QtServices::FileDialog(rt::FileDialogKind kind, rt::FileDialogOptions& options) {
    bool accepted = false;
    OnWindowThread([&] { accepted = ShowFileDialog(Owner(), kind, options); });
    return accepted;
}

bool QtServices::PrintDialog(rt::PrintSetup& setup) {
    // The system's printers and "print to file" as PDF, starting from the setup given.
    bool accepted = false;
    OnWindowThread([&] {
        // The dialog edits this printer in place; the setup is read back from it only when the
        // dialog is accepted.
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrintSetup(setup, printer);
        QPrintDialog dialog(&printer, Owner());
        if (dialog.exec() != QDialog::Accepted)
            return;
        setup = PrintSetupOf(printer);
        accepted = true;
    });
    return accepted;
}

bool QtServices::ColorDialog(std::uint32_t& color) {
    bool accepted = false;
    OnWindowThread([&] {
        // The colour is packed with red in the low byte, then green, then blue: 0x0000FF is pure
        // red. The top byte is ignored and comes back as 0.
        const QColor initial(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        const QColor chosen = QColorDialog::getColor(initial, Owner());
        // An invalid colour means the dialog was cancelled; color is left unchanged.
        if (!chosen.isValid())
            return;
        color = static_cast<std::uint32_t>(chosen.red()) |
                (static_cast<std::uint32_t>(chosen.green()) << 8) |
                (static_cast<std::uint32_t>(chosen.blue()) << 16);
        accepted = true;
    });
    return accepted;
}

bool QtServices::StartProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir) {
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << gfx::AnsiToQString(arg);
    // An argument vector goes straight to the program: no shell sees it.
    return QProcess::startDetached(PathText(program), arguments,
                                   workingDir.empty() ? QString() : PathText(workingDir));
}

bool QtServices::OpenDocument(const std::string& path) {
    bool opened = false;
    OnWindowThread(
        [&] { opened = QDesktopServices::openUrl(QUrl::fromLocalFile(PathText(path))); });
    return opened;
}

// Returns the path of xdg-open, not a viewer picked for this document; nullopt when the document
// does not exist or xdg-open is not on the search path.
std::optional<std::string> QtServices::FindDocumentViewer(const std::string& document) {
    if (!QFileInfo::exists(PathText(document)))
        return std::nullopt;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return std::nullopt;
    return gfx::QStringToAnsi(opener);
}

bool QtServices::ShowHelp(const std::string& helpFile, rt::HelpCommand command,
                          unsigned long /*context*/) {
    // Help that cannot be shown says so in a box, as the help program of the old platform did.
    const auto unavailable = [&](const std::string& why) {
        MessageBox(why, rt::ApplicationTitle(), rt::MB_OK | rt::MB_ICONINFORMATION);
        return false;
    };
    switch (command) {
        case rt::HelpCommand::Contents:
        // Contents and Context open the same way, since no topic is addressed.
        case rt::HelpCommand::Context:
            if (!QFileInfo::exists(PathText(helpFile)))
                return unavailable("Help cannot be shown: the help file \"" + helpFile +
                                   "\" does not exist.");
            if (!FindDocumentViewer(helpFile))
                return unavailable(
                    "Help cannot be shown: no program to open help files "
                    "(xdg-open) is installed.");
            // Help files open as a whole in the desktop's viewer; topics are not addressed.
            return OpenDocument(helpFile);
        case rt::HelpCommand::HelpOnHelp:
            return unavailable("Help on using the help is not available.");
        case rt::HelpCommand::Quit:
            // Quitting help needs nothing to be done and always succeeds.
            return true;
    }
    // Reached only for a command outside the enumerators.
    return false;
}

}  // namespace qtp
