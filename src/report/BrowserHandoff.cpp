/*
 * Opens a file in the desktop's HTML handler. openInBrowser() gets an Exec line from the finder
 * that was set or from findHtmlHandler(), commandFromExec() turns it into a program and arguments,
 * and the launcher that was set, or QProcess, starts it.
 */
#include "report/BrowserHandoff.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Browser {

namespace {

// Empty until setFinder() fills it; openInBrowser() then uses its default. launcher() works the
// same way.
Finder& finder()
{
    static Finder f;
    return f;
}

Launcher& launcher()
{
    static Launcher l;
    return l;
}

// Splits an Exec line into words: blanks separate, double quotes group, and inside quotes a
// backslash escapes the next character.
std::optional<QStringList> execWords(const QString& exec)
{
    QStringList words;
    QString word;
    // inWord is kept apart from word so that a quoted empty string still counts as a word.
    bool inQuotes = false, inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar ch = exec[i];
        if (inQuotes) {
            if (ch == u'\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (ch == u'"')
                inQuotes = false;
            else
                word += ch;
        } else if (ch == u'"') {
            // Quotes do not end a word: a"b c"d becomes the single word ab cd.
            inQuotes = inWord = true;
        } else if (ch.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    // An unclosed quote makes the whole line unusable.
    if (inQuotes)
        return std::nullopt;
    if (inWord)
        words << word;
    return words;
}

QString runXdgMime()
{
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (xdgMime.isEmpty())
        return {};
    QProcess p;
    p.start(xdgMime, {u"query"_s, u"default"_s, u"text/html"_s});
    // False as well when the program did not start or needs more than five seconds.
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

QString desktopExec(const QString& desktopFileText)
{
    bool inEntry = false;
    for (const QString& raw : desktopFileText.split(u'\n')) {
        const QString line = raw.trimmed();
        // Exec lines of other groups, such as desktop actions, are skipped.
        if (line.startsWith(u'['))
            inEntry = line == u"[Desktop Entry]"_s;
        else if (inEntry && line.startsWith(u"Exec"_s)) {
            const qsizetype eq = line.indexOf(u'=');
            // The whole key is compared, since other keys can begin with the same letters.
            if (eq > 0 && line.left(eq).trimmed() == u"Exec"_s)
                return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

// Puts the file where the first file code stands, drops further ones, and appends the file if
// there is none. With r.html, "viewer --new %U" gives the program viewer and the arguments --new
// and r.html.
std::optional<Command> commandFromExec(const QString& exec, const QString& file)
{
    const auto words = execWords(exec);
    if (!words || words->isEmpty())
        return std::nullopt;
    static const QStringList fileCodes = {u"%f"_s, u"%F"_s, u"%u"_s, u"%U"_s};
    QStringList out;
    bool placed = false;
    for (const QString& w : *words) {
        if (fileCodes.contains(w)) {
            if (!placed)
                out << file;
            placed = true;
        } else if (w.size() == 2 && w[0] == u'%' && w[1] != u'%') {
            continue; // icon, name and location codes mean nothing for one file
        } else {
            out << QString(w).replace(u"%%"_s, u"%"_s);
        }
    }
    // Happens when the line held nothing but dropped codes such as %i.
    if (out.isEmpty())
        return std::nullopt;
    if (!placed)
        out << file;
    Command c;
    c.program = out.takeFirst();
    c.arguments = out;
    return c;
}

QString findHtmlHandler()
{
    const QString entry = runXdgMime();
    if (!entry.isEmpty()) {
        // If the entry is not found, the path is empty, the open fails and xdg-open is tried.
        QFile f(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry));
        if (f.open(QIODevice::ReadOnly)) {
            const QString exec = desktopExec(QString::fromUtf8(f.readAll()));
            if (!exec.isEmpty())
                return exec;
        }
    }
    const QString xdgOpen = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (xdgOpen.isEmpty())
        return {};
    // Quoted the way execWords() reads it back, so a path with blanks stays one word. Backslashes
    // are doubled first; otherwise those added before quotes would be doubled too.
    return u'"' + QString(xdgOpen).replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s) +
           u"\" %f"_s;
}

void setFinder(Finder f)
{
    finder() = std::move(f);
}

void setLauncher(Launcher l)
{
    launcher() = std::move(l);
}

Handoff openInBrowser(const QString& file)
{
    const QString exec = finder() ? finder()() : findHtmlHandler();
    const auto command = commandFromExec(exec, file);
    // An empty Exec line ends here as well, as it yields no words.
    if (!command)
        return Handoff::NoBrowser;
    const bool started = launcher() ? launcher()(command->program, command->arguments)
                                    : QProcess::startDetached(command->program, command->arguments);
    return started ? Handoff::Started : Handoff::Failed;
}

} // namespace Browser
