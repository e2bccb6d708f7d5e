// The configuration editor of the 208x series as real widgets (offscreen): keys chosen in the key
// box, texts typed and ticks clicked by the user, saved and read back from the file.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

#include "KorvaneFixture.h"
#include "korvane/core/TSprache.h"
#include "korvane/windows/TCfgEditorDialog.h"
#include "platform/qt/QtBinding.h"
#include "platform/qt/QtProgram.h"

namespace {

using E = korvane::TCfgEditorDialog;

class CfgEditorOffscreenTest : public KorvaneTest {
  protected:
    static void SetUpTestSuite() { qtp::EnsureApplication(); }
    void SetUp() override {
        KorvaneTest::SetUp();
        UseLanguage(ShippedLanguage("englisch.lng"));
        language = std::make_unique<korvane::TSprache>(nullptr, loop, services);
        korvane::SystemSettings.DriveFamily = 0;
    }

    // The widget of control `id` of the attached editor.
    template <typename W>
    W* Widget(const E& editor, int id) {
        auto* widget = qobject_cast<W*>(binding.WidgetOf(*editor.Item(id)));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static void ClickOn(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        qtp::ProcessPendingEvents();
    }
    // Chooses `key` in the key box's list as the user does: the box takes the focus and the
    // arrow keys move through the list.
    void ChooseKey(E& editor, const std::string& key) {
        auto* box = Widget<QComboBox>(editor, E::kKey);
        ClickOn(box->lineEdit());
        const int wanted = box->findText(QString::fromStdString(key));
        ASSERT_GE(wanted, 0) << key;
        while (box->currentIndex() < wanted)
            QTest::keyClick(box, Qt::Key_Down);
        qtp::ProcessPendingEvents();
        ASSERT_EQ(editor.Current().key, key);
    }

    qtp::QtBinding binding;
    std::unique_ptr<korvane::TSprache> language;
};

TEST_F(CfgEditorOffscreenTest, EditsOf208xKeysThatAreNotTheFirstReachTheirOwnEntries) {
    Write("Korvane.dat",
          "[Freigabe]\r\nhrampe1=1;Ramp 1\r\nre_li=1;Right/left\r\n"
          "[Grenzwerte]\r\nfmin=Minimum frequency;Hz;8001\r\nfmax=Maximum frequency;Hz;8001\r\n"
          "[Datensatz]\r\nvnenn=Rated speed;m/s;0001\r\n");
    Write("lift.cfg", "[Auswahl]\r\nhrampe1=0;Richtung\r\nre_li=1\r\nfmin=1\r\nfmax=0\r\n");
    E editor(nullptr, *language, Path("lift.cfg"));
    editor.Create();
    QWidget* window = binding.Attach(editor);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    qtp::ProcessPendingEvents();
    // The 208x series shows the unit with its label; limits and factor are hidden with theirs.
    std::map<std::string, bool> labels;
    for (const QLabel* label : window->findChildren<QLabel*>())
        labels[label->text().toStdString()] = label->isVisible();
    EXPECT_TRUE(labels["Unit:"]);
    EXPECT_TRUE(Widget<QLineEdit>(editor, E::kUnit)->isVisible());
    for (const char* hidden : {"Minimum:", "Maximum:", "Factor:"})
        EXPECT_FALSE(labels[hidden]) << hidden;

    ClickOn(Widget<QRadioButton>(editor, E::kFirstSection));  // switches
    ChooseKey(editor, "re_li");
    auto* text = Widget<QLineEdit>(editor, E::kText);
    ClickOn(text);  // the key box loses the focus: the chosen key stays
    EXPECT_EQ(editor.Current().key, "re_li");
    // A switch has no unit and no key beside the box; nothing of the entry shown first stays.
    EXPECT_EQ(Widget<QLineEdit>(editor, E::kUnit)->text(), "");
    EXPECT_EQ(Widget<QLabel>(editor, E::kAddress)->text(), "");
    text->selectAll();
    QTest::keyClicks(text, "Direction");
    ClickOn(Widget<QRadioButton>(editor, E::kFirstSection + 1));  // limits
    ChooseKey(editor, "fmax");
    ClickOn(Widget<QCheckBox>(editor, E::kShown));
    EXPECT_EQ(editor.Current().key, "fmax");
    ClickOn(Widget<QPushButton>(editor, E::kSave));

    const auto saved = [&](const std::string& key) {
        return os::ReadProfileString(Path("lift.cfg"), "Auswahl", key, "<none>");
    };
    EXPECT_EQ(saved("re_li"), "1;Direction");
    EXPECT_EQ(saved("fmax"), "1");
    EXPECT_EQ(saved("hrampe1"), "0;Richtung");  // the first keys keep what they held
    EXPECT_EQ(saved("fmin"), "1");
    EXPECT_TRUE(reported.empty());
}

}  // namespace
