/*
 * Tests the QtServices user interaction (message boxes, help, file and print dialogs, starting
 * programs) against real Qt dialogs. SetUp installs a QtEventLoop as the application and the
 * services as the user interaction, and TearDown clears both before it destroys the loop.
 * rt::MessageBox and the Execute*Dialog calls block until their dialog closes, so a test first
 * arms WhenShown: a repeating timer that finds the shown dialog, lets the test note what it shows
 * and answers it. The blocking call then returns that answer. Each test gets a fresh temporary
 * folder named after the process and the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtTextFit.h"
#include "platform/runtime/ErrorGuard.h"
#include "platform/runtime/TTimer.h"

namespace {

namespace fs = std::filesystem;

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

template <class Dialog>
Dialog* ShownDialog() {
    // The active modal widget comes first. Otherwise any visible top-level widget of type Dialog
    // is taken, which covers a dialog that shows but is not the active modal widget. With neither,
    // the timer waits for its next tick.
    if (auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

class QtServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        loop = std::make_unique<qtp::QtEventLoop>();
        rt::SetApplication(loop.get());
        rt::SetUserInteraction(&services);
        rt::SetApplicationTitle("Flash");
        dir = fs::temp_directory_path() /
              ("qt-services-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left under the same name from an earlier run is removed before the test starts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The globals are cleared before loop.reset(), so they never point at a destroyed loop or
        // at the fixture's services.
        rt::SetApplicationTitle("");
        rt::SetUserInteraction(nullptr);
        rt::SetApplication(nullptr);
        loop.reset();
        fs::remove_all(dir);
    }
    // Runs `act` on the dialog of type Dialog while it shows, from one of our timers. A dialog
    // that is still up a second later is rejected, so a failing test ends instead of hanging.
    template <class Dialog>
    std::unique_ptr<rt::TTimer> WhenShown(std::function<void(Dialog*)> act) {
        // 50 ms a tick. tries counts only the ticks that find a dialog, so act runs at most 20
        // times; a handler that returns without answering is simply called again on the next tick.
        auto timer = std::make_unique<rt::TTimer>(loop.get(), 50, true);
        auto tries = std::make_shared<int>(0);  // the loop runs a copy of the handler
        // act is captured by value, so the handler stays valid after WhenShown returns.
        timer->OnTimer = [act, tries] {
            Dialog* dialog = ShownDialog<Dialog>();
            if (!dialog)
                return;
            if (++*tries <= 20)
                act(dialog);
            else
                dialog->reject();
        };
        // Each test keeps the returned timer in a local (closer, chooser, canceller) until its
        // blocking call has returned.
        return timer;
    }

    std::unique_ptr<qtp::QtEventLoop> loop;
    qtp::QtServices services;
    fs::path dir;
};

TEST_F(QtServicesTest, MessageBoxShowsTheButtonsIconAndDefaultOfItsStyle) {
    QString title;
    QString text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    // Capturing locals by reference works because the handler runs while rt::MessageBox still
    // blocks in this frame.
    auto closer = WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        icon = box->icon();
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    // MB_DEFBUTTON2 makes the second button, No, the default. The handler clicks Yes, so the
    // default and the answer are checked separately.
    const int result = rt::MessageBox("Overwrite \xE4nderung.cfg?", "Message No. 2605",
                                      rt::MB_YESNO | rt::MB_ICONQUESTION | rt::MB_DEFBUTTON2);
    EXPECT_EQ(result, rt::IDYES);
    EXPECT_EQ(title, QString("Message No. 2605"));
    EXPECT_EQ(text, QString::fromUtf8("Overwrite \u00e4nderung.cfg?"));  // Windows-1252 in
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_NE(noButton, nullptr);
    EXPECT_EQ(defaultButton, noButton);
}

TEST_F(QtServicesTest, AShortMessageUnderALongCaptionShowsTheCaptionWhole) {
    int width = 0;
    int need = 0;
    auto closer = WhenShown<QMessageBox>([&](QMessageBox* box) {
        width = box->width();
        // TitleRoom is the width the caption needs. The box must be at least that wide even though
        // its text "Saved." is short.
        need = qtp::TitleRoom(*box, box->windowTitle());
        box->button(QMessageBox::Ok)->click();
    });
    rt::MessageBox("Saved.", "Information - message no. 2710", rt::MB_OK | rt::MB_ICONINFORMATION);
    EXPECT_GT(need, 0);
    EXPECT_GE(width, need);
}

// A box opens centred over the window it belongs to: the active window, or, while none is (after
// a file dialog closed, until the window system activates the next window), the one the user
// activated last that is still shown; never the screen's centre.
TEST_F(QtServicesTest, AMessageBoxOpensCentredOverItsOwner) {
    qtp::QtServices own;  // follows the activations from the start
    // Replaces the fixture's services for this test only; TearDown sets the interaction back to
    // null.
    rt::SetUserInteraction(&own);
    QWidget main;
    main.setWindowTitle("Flash");
    main.setGeometry(60, 40, 337, 125);
    main.show();
    const std::vector<std::pair<std::string, std::function<void()>>> owners = {
        {"the active window", [&] { QApplication::setActiveWindow(&main); }},
        {"no active window after a dialog closed",
         [&] {
             QApplication::setActiveWindow(&main);
             QApplication::processEvents();
             {
                 QWidget dialog;
                 dialog.setGeometry(420, 300, 300, 200);
                 dialog.show();
                 QApplication::setActiveWindow(&dialog);
                 QApplication::processEvents();
             }
             QApplication::setActiveWindow(nullptr);
         }},
    };
    for (const auto& [owner, activate] : owners) {
        SCOPED_TRACE(owner);
        activate();
        QApplication::processEvents();
        QRect shown;
        auto closer = WhenShown<QMessageBox>([&](QMessageBox* box) {
            shown = box->frameGeometry();
            box->button(QMessageBox::Ok)->click();
        });
        rt::MessageBox("File checksum and internal checksum mismatch.", "Error", rt::MB_OK);
        ASSERT_TRUE(shown.isValid());
        // The centres may differ by at most 2 pixels, counted as x plus y.
        EXPECT_LE((shown.center() - main.frameGeometry().center()).manhattanLength(), 2)
            << shown.center().x() << "," << shown.center().y();
    }
}

TEST_F(QtServicesTest, EscapeOnAnOkCancelBoxAnswersCancel) {
    // reject() is how Escape closes a dialog; an OK/Cancel box must turn it into IDCANCEL.
    auto closer = WhenShown<QMessageBox>([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(rt::MessageBox("Retry?", "Warning", rt::MB_OKCANCEL), rt::IDCANCEL);
}

TEST_F(QtServicesTest, TheErrorReportIsAMessageBoxAndTheProgramGoesOn) {
    QString shownText;
    QString shownTitle;
    auto closer = WhenShown<QMessageBox>([&](QMessageBox* box) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    // The first tick throws. The error report must show as a box titled with the application
    // title, with a full stop added to the text. Ticks that keep coming up to five show that the
    // loop went on.
    rt::TTimer timer(loop.get(), 20, true);
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 1)
            throw std::runtime_error("'abc' is not a valid integer value");
    };
    // Pumps until five ticks have run or 5000 ms have passed, so a stalled loop fails the test
    // instead of hanging it.
    loop->PumpUntil([&] { return ticks >= 5; }, 5000);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(shownText, QString("'abc' is not a valid integer value."));
    EXPECT_EQ(shownTitle, QString("Flash"));
}

TEST_F(QtServicesTest, HelpThatCannotBeShownSaysSoInABox) {
    std::vector<QString> shown;
    auto closer = WhenShown<QMessageBox>([&](QMessageBox* box) {
        shown.push_back(box->windowTitle() + ": " + box->text());
        box->button(QMessageBox::Ok)->click();
    });
    // The folder is new for each test, so this help file never exists.
    const std::string missing = (dir / "englisch.hlp").string();
    EXPECT_FALSE(services.ShowHelp(missing, rt::HelpCommand::Contents, 0));
    EXPECT_FALSE(services.ShowHelp(missing, rt::HelpCommand::HelpOnHelp, 0));
    EXPECT_TRUE(services.ShowHelp(missing, rt::HelpCommand::Quit, 0));  // nothing to say
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], QString::fromStdString("Flash: Help cannot be shown: the help file \"" +
                                               missing + "\" does not exist."));
    EXPECT_EQ(shown[1], QString("Flash: Help on using the help is not available."));
}

TEST_F(QtServicesTest, SaveDialogOffersTheOldFilterAndAddsTheDefaultExtension) {
    QStringList filters;
    const QString typed = QStringLiteral("plant");  // typed into the folder it opened in
    auto chooser = WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // The dialog loads its folder in the background and may clear the name meanwhile: the
        // name is typed, and accepted at a later tick once it stands.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        if (name->text() != typed) {
            name->setText(typed);
            return;
        }
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    rt::FileDialogOptions options;
    // Pairs of name and pattern separated by '|'. Only the names show as the dialog's filters, and
    // filterIndex 1 is the first of them.
    options.filter = "Settings (*.set)|*.set|All files (*.*)|*.*";
    options.defaultExt = ".SET";
    options.initialDir = dir.string();
    ASSERT_TRUE(rt::ExecuteSaveDialog(options));
    EXPECT_EQ(filters, (QStringList{"Settings (*.set)", "All files (*.*)"}));
    // ".SET" is appended to the typed "plant" with its case kept, and the name is joined to the
    // folder the dialog opened in.
    EXPECT_EQ(options.fileName, (dir / "plant.SET").string());
    EXPECT_EQ(options.filterIndex, 1);
}

TEST_F(QtServicesTest, ACancelledOpenDialogLeavesTheOptionsAlone) {
    auto canceller = WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    rt::FileDialogOptions options;
    options.filter = "Parameter Files (*.dat)|*.dat";
    options.fileName = "keep.dat";
    EXPECT_FALSE(rt::ExecuteOpenDialog(options));
    // A cancelled dialog leaves fileName as it was.
    EXPECT_EQ(options.fileName, "keep.dat");
}

TEST_F(QtServicesTest, ProgramsStartWithoutAShell) {
    // A shell would split this name and run the second command; the program gets it whole.
    const std::string name = "a b; touch injected";
    const fs::path expected = dir / name;
    // true only says that the program started. touch creates the file later, so the test waits for
    // it.
    ASSERT_TRUE(rt::StartProgram("touch", {name}, dir.string()));
    rt::TTimer poll(loop.get(), 10, true);  // wakes the wait to look for the file
    // Waits at most 5 s.
    loop->PumpUntil([&] { return fs::exists(expected); }, 5000);
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_FALSE(fs::exists(dir / "injected"));
    // A program that does not exist gives false.
    EXPECT_FALSE(rt::StartProgram("/nonexistent/program", {}, {}));
}

}  // namespace

namespace {

TEST_F(QtServicesTest, PrintDialogOffersPrintingToAPdfFileAndKeepsThePaper) {
    rt::PrintSetup setup;
    setup.outputFile = (dir / "out.pdf").string();
    setup.paperSize = "Letter";
    {
        auto closer = WhenShown<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
        EXPECT_FALSE(rt::ExecutePrintDialog(setup));
    }
    bool pdf = false;
    auto closer = WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        // With an output file in the setup, the dialog's printer is set to write PDF.
        pdf = dialog->printer()->outputFormat() == QPrinter::PdfFormat;
        dialog->accept();
    });
    ASSERT_TRUE(rt::ExecutePrintDialog(setup));
    EXPECT_TRUE(pdf);
    // On accept the setup reads back from the dialog's printer: the printer name becomes "PDF",
    // and the file and the paper stay as they were.
    EXPECT_EQ(setup.printerName, "PDF");
    EXPECT_EQ(setup.outputFile, (dir / "out.pdf").string());
    EXPECT_EQ(setup.paperSize, "Letter");
}

}  // namespace
