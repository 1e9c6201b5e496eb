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

// The width the label gives a line of text: the text laid out whole, as the
// label lays it out to draw it (a sum of the characters' rounded advances
// falls short of it).
int drawnWidth(const QFontMetrics& metrics, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextExpandTabs, text)
        .width();
}

// The height the label gives the lines of a text, laid out as it draws them.
int drawnHeight(const QFontMetrics& metrics, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextExpandTabs, text)
        .height();
}

// The length of the longest piece of line from start no wider than maxWidth;
// at least one character.
qsizetype fittingLength(const QString& line, qsizetype start, const QFontMetrics& metrics, int maxWidth)
{
    const qsizetype left = line.size() - start;
    const auto fits = [&](qsizetype length) { return drawnWidth(metrics, line.mid(start, length)) <= maxWidth; };
    // Doubling finds a length that does not fit, halving the last that does.
    qsizetype good = 1;
    qsizetype bad = 2;
    while (bad <= left && fits(bad)) {
        good = bad;
        bad *= 2;
    }
    if (bad > left) {
        if (fits(left))
            return left;
        bad = left;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

// Appends the line's pieces no wider than maxWidth, stopping once out holds
// more than limit lines.
void wrapLine(const QString& line, const QFontMetrics& metrics, int maxWidth, QStringList& out,
              qsizetype limit)
{
    if (drawnWidth(metrics, line) <= maxWidth) {
        out.append(line);
        return;
    }
    qsizetype start = 0;
    while (start < line.size() && out.size() <= limit) {
        qsizetype end = start + fittingLength(line, start, metrics, maxWidth);
        if (end < line.size()) {
            const qsizetype blank = line.lastIndexOf(u' ', end - 1);
            if (blank >= start)
                end = blank + 1;
        }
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
    // Lines lie a fraction of a pixel more apart than the rounded line
    // spacing says: a first guess, then the lines as laid out decide.
    const qsizetype maxLines = std::max(1, int(maxHeight / std::max(1.0, QFontMetricsF(label->font()).lineSpacing())));
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        wrapLine(line, metrics, maxWidth, lines, maxLines);
        if (lines.size() > maxLines)
            break;
    }
    const QString ellipsis(QChar(0x2026));
    const auto shown = [&](qsizetype count) {
        QStringList kept = lines.mid(0, count);
        if (count < lines.size()) {
            QString& last = kept.last();
            while (!last.isEmpty() && drawnWidth(metrics, last + ellipsis) > maxWidth)
                last.chop(1);
            last += ellipsis;
        }
        return kept.join(u'\n');
    };
    qsizetype count = std::min(maxLines, lines.size());
    while (count > 1 && drawnHeight(metrics, shown(count)) > maxHeight)
        --count;
    label->setText(shown(count));
    label->adjustSize();
    label->resize(std::min(label->width(), maxWidth), std::min(label->height(), maxHeight));
}

QSize FrameExtra(const QWidget* window)
{
    return window->frameGeometry().size() - window->size();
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
