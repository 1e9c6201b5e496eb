#include "MessageLabelFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace {

// Room for the window frame and its title bar, which the window's size leaves out.
constexpr int frameWidth = 16;
constexpr int frameHeight = 40;

QRect screenArea(const QWidget* widget)
{
    QScreen* screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Appends the line's pieces no wider than maxWidth, stopping once out holds
// more than limit lines.
void wrapLine(const QString& line, const QFontMetrics& metrics, int maxWidth, QStringList& out,
              qsizetype limit)
{
    if (metrics.horizontalAdvance(line) <= maxWidth) {
        out.append(line);
        return;
    }
    qsizetype start = 0;
    while (start < line.size() && out.size() <= limit) {
        int width = 0;
        qsizetype end = start;
        qsizetype afterBlank = -1;
        while (end < line.size()) {
            const int advance = metrics.horizontalAdvance(line[end]);
            if (width + advance > maxWidth && end > start)
                break;
            width += advance;
            if (line[end] == u' ')
                afterBlank = end + 1;
            ++end;
        }
        if (end < line.size() && afterBlank > start)
            end = afterBlank;
        out.append(line.mid(start, end - start));
        start = end;
    }
}

} // namespace

void FitMessageLabel(QLabel* label, const QString& text, QSize extra)
{
    label->setWordWrap(false);
    label->setText(text);
    label->adjustSize();
    const QRect area = screenArea(label);
    if (area.isEmpty())
        return;
    const int maxWidth = std::max(1, area.width() - extra.width() - frameWidth);
    const int maxHeight = std::max(1, area.height() - extra.height() - frameHeight);
    if (label->width() <= maxWidth && label->height() <= maxHeight)
        return;

    const QFontMetrics metrics(label->font());
    const qsizetype maxLines = std::max(1, maxHeight / std::max(1, metrics.lineSpacing()));
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        wrapLine(line, metrics, maxWidth, lines, maxLines);
        if (lines.size() > maxLines)
            break;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        QString& last = lines.last();
        const QString ellipsis(QChar(0x2026));
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > maxWidth)
            last.chop(1);
        last += ellipsis;
    }
    label->setText(lines.join(u'\n'));
    label->adjustSize();
    label->resize(std::min(label->width(), maxWidth), std::min(label->height(), maxHeight));
}

void KeepOnScreen(QWidget* window)
{
    const QRect area = screenArea(window);
    if (area.isEmpty())
        return;
    const QRect frame = window->frameGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    window->move(x, y);
}
