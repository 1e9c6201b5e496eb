#pragma once
// Typing any text, also beyond ASCII (QTest::keyClicks takes ASCII only): one
// key press and release per character, a pair of surrogates being one.

#include <QString>
#include <QTest>
#include <QWidget>

inline void typeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // As a keyboard gives it: the key code is the character's code point.
        const QString typed = text.mid(i, length);
        const auto key = Qt::Key(typed.toUpper().toUcs4().value(0));
        QTest::sendKeyEvent(QTest::Click, widget, key, typed, Qt::NoModifier);
        i += length - 1;
    }
}
