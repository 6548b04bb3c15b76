#include "StartUpWatch.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One of Qt's messages, kept to be passed on later; the context's texts are Qt's literals.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

QtMessageHandler qtHandler = nullptr;
std::vector<HeldMessage> held;
QString failedPlatform;  // the platform plugin Qt's messages say did not start

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The locale's language as the C library picks it for messages: the first one set of
// LC_ALL, LC_MESSAGES and LANG.
bool GermanLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (IsSet(name)) return std::strncmp(std::getenv(name), "de", 2) == 0;
    return false;
}

// The display variables that are set, as " (DISPLAY=:0, WAYLAND_DISPLAY=wayland-0)".
std::string DisplaysSet() {
    std::string set;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (IsSet(name))
            set += (set.empty() ? "" : ", ") + std::string(name) + "=" + std::getenv(name);
    return set.empty() ? set : " (" + set + ")";
}

std::string Explanation() {
    const bool german = GermanLocale();
    const std::string needs = german ? " Schallwandel braucht eine grafische Arbeitsumgebung."
                                     : " Schallwandel needs a graphical desktop.";
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        return german ? "schallwandel: Keine grafische Sitzung: weder DISPLAY noch "
                        "WAYLAND_DISPLAY ist gesetzt." +
                            needs
                      : "schallwandel: no graphical session: neither DISPLAY nor "
                        "WAYLAND_DISPLAY is set." +
                            needs;
    const std::string platform = failedPlatform.toStdString();
    if (platform.empty())
        return (german ? "schallwandel: Keine grafische Plattform startet" + DisplaysSet() + "."
                       : "schallwandel: no graphical platform starts" + DisplaysSet() + ".") +
               needs;
    return (german ? "schallwandel: Die grafische Plattform „" + platform + "“ startet nicht" +
                         DisplaysSet() + "."
                   : "schallwandel: the graphical platform \"" + platform + "\" does not start" +
                         DisplaysSet() + ".") +
           needs;
}

void PassOn(const HeldMessage& message) {
    if (!qtHandler) return;
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    qtHandler(message.type, context, message.text);
}

void PassOnHeld() {
    for (const HeldMessage& message : held) PassOn(message);
    held.clear();
}

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // "Could not load the Qt platform plugin "xcb" in "" even though it was found."
    const QString named = QStringLiteral("platform plugin \"");
    if (const auto at = text.indexOf(named); at >= 0)
        failedPlatform = text.mid(at + named.size()).section(QLatin1Char('"'), 0, 0);
    const HeldMessage message{type, context.file, context.line, context.function, context.category,
                              text};
    if (type != QtFatalMsg) {
        held.push_back(message);
        return;
    }
    if (!text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        PassOnHeld();
        PassOn(message);  // Qt ends the program as it always does
        return;
    }
    // Qt's own last words advise reinstalling the program, which would not help.
    std::fprintf(stderr, "%s\n", Explanation().c_str());
    PassOnHeld();
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void WatchStartUp() { qtHandler = qInstallMessageHandler(Watch); }

void EndStartUpWatch() {
    qInstallMessageHandler(qtHandler);
    PassOnHeld();
}
