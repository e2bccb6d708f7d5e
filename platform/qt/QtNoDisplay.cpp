#include "platform/qt/QtNoDisplay.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace qtp {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Why Qt found no display, from what it was given.
std::string Reason() {
    const std::string platform = Environment("QT_QPA_PLATFORM");
    if (!platform.empty() && std::string_view(platform).substr(0, 3) != "xcb")
        return "the platform QT_QPA_PLATFORM=" + platform + " cannot be started";
    const std::string display = Environment("DISPLAY");
    if (display.empty())
        return "DISPLAY is not set";
    return "the display DISPLAY=" + display + " cannot be opened";
}

// A message Qt gave while the application object was made, kept until it is known whether the
// start succeeds.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// What the message handler needs while the application object is made; Qt calls it through a
// plain function pointer.
struct Start {
    QtMessageHandler previous = nullptr;
    std::string text;
    int failureStatus = 1;
    std::vector<HeldMessage> held;
};
Start* start = nullptr;

void PassOn(QtMessageHandler handler, const HeldMessage& m) {
    if (!handler)
        return;
    const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                     m.category.c_str());
    handler(m.type, context, m.text);
}

// A fatal message while the application object is made means that no platform could be
// opened: the program says so and ends, after the toolkit's own reason (its advice about the
// platform plugins is left out: the plugin is there, the display is not). Other messages wait
// for the end of the start and then go on to the handler before.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!start)
        return;
    if (type != QtFatalMsg) {
        start->held.push_back({type, context.file ? context.file : "",
                               context.function ? context.function : "",
                               context.category ? context.category : "", context.line, message});
        return;
    }
    for (const HeldMessage& m : start->held)
        if (m.category != "qt.qpa.plugin")
            PassOn(start->previous, m);
    std::fputs(start->text.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(start->failureStatus);
}

}  // namespace

std::string NoDisplayText(const std::string& title, const std::string& command) {
    return title + ": no display was found (" + Reason() + ").\n" + title +
           " is a desktop program; run it in one of these ways:\n"
           "  on a desktop, where DISPLAY (or WAYLAND_DISPLAY) names its display;\n"
           "  xvfb-run -a " +
           command +
           "\n"
           "      on a virtual X server (Debian package xvfb); to see its windows, start Xvfb\n"
           "      yourself and look at it through x11vnc -localhost (see the README);\n"
           "  QT_QPA_PLATFORM=offscreen " +
           command +
           "\n"
           "      no window is shown; only to see that it starts.\n";
}

std::unique_ptr<QApplication> CreateApplicationOrExit(int& argc, char** argv,
                                                      const std::string& title, int failureStatus) {
    std::string command = argc > 0 && argv[0] ? argv[0] : "program";
    for (int i = 1; i < argc && argv[i]; ++i)
        command += std::string(" ") + argv[i];
    Start state{nullptr, NoDisplayText(title, command), failureStatus};
    start = &state;
    state.previous = qInstallMessageHandler(OnMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(state.previous);
    start = nullptr;
    for (const HeldMessage& m : state.held)
        PassOn(state.previous, m);
    return application;
}

}  // namespace qtp
