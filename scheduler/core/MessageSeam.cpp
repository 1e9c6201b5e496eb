#include "MessageSeam.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

class StderrMessages final : public MessageSeam {
public:
    bool yesNo(const QString& caption, const QString& message, int, int defaultButton,
               const QString& noCaption, const QString& yesCaption) override
    {
        // Answers as Enter would, with the focused button: defaultButton 1 gives Yes and any other
        // value gives No. The countdown is ignored because nothing waits.
        const bool yes = defaultButton == 1;
        err() << caption << ": " << message << " -> " << (yes ? yesCaption : noCaption) << Qt::endl;
        return yes;
    }
    void message(const QString& caption, const QString& message, int) override
    {
        err() << caption << ": " << message << Qt::endl;
    }
    QString input(const QString& caption, const QString& prompt, const QString&, int) override
    {
        // Nobody saw the box, so nobody chose a name.
        err() << caption << ": " << prompt << " -> cancelled" << Qt::endl;
        return QString();
    }
    void info(const QString& message) override
    {
        err() << message << Qt::endl;
    }

private:
    // One stream serves all calls. It is created on first use, and each line is flushed by
    // Qt::endl.
    static QTextStream& err()
    {
        static QTextStream stream(stderr);
        return stream;
    }
};

// Because standIn lives at namespace scope, messageSeam can hand out a reference to it for the
// whole run. An installed seam is only pointed to and is not owned.
StderrMessages standIn;
MessageSeam* installed = nullptr;

} // namespace

MessageSeam* installMessageSeam(MessageSeam* seam)
{
    MessageSeam* previous = installed;
    installed = seam;
    return previous;
}

MessageSeam& messageSeam()
{
    return installed ? *installed : standIn;
}

bool ShowYesNoDialog(const QString& caption, const QString& message, int seconds,
                     int defaultButton, const QString& noCaption, const QString& yesCaption)
{
    return messageSeam().yesNo(caption, message, seconds, defaultButton, noCaption, yesCaption);
}

void ShowMessageDialog(const QString& caption, const QString& message, int seconds)
{
    messageSeam().message(caption, message, seconds);
}

QString ShowInputDialog(const QString& caption, const QString& prompt,
                        const QString& defaultText, int maxLength)
{
    return messageSeam().input(caption, prompt, defaultText, maxLength);
}

void ShowApplicationError(const QString& message)
{
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Horaxis");
    messageSeam().error(title, message);
}

QString DisplayLines(const QString& message)
{
    QString lines = message;
    // CR LF is replaced first so that it becomes one break; replacing lone CRs first would make
    // two. For example, "a\r\nb\rc" becomes "a\nb\nc".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}
