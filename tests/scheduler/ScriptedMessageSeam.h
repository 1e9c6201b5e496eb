#pragma once
// A message seam for tests: records every box asked for and answers from
// queues. An empty queue answers as the silent stand-in does (the focused
// button of a question, a cancelled input box). Installs itself while it lives.

#include "MessageSeam.h"

#include <deque>
#include <vector>

struct AskedBox {
    enum Kind { YesNo, Message, Input, Info };
    Kind kind;
    QString caption;
    QString message;      // the prompt of an input box
    int seconds = 0;
    int defaultButton = 0;
    QString noCaption;
    QString yesCaption;
    QString defaultText;
    int maxLength = 0;
};

class ScriptedMessageSeam final : public MessageSeam {
public:
    ScriptedMessageSeam() : m_previous(installMessageSeam(this)) {}
    ~ScriptedMessageSeam() override { installMessageSeam(m_previous); }
    ScriptedMessageSeam(const ScriptedMessageSeam&) = delete;
    ScriptedMessageSeam& operator=(const ScriptedMessageSeam&) = delete;

    std::deque<bool> yesNoAnswers;
    std::deque<QString> inputAnswers;
    std::vector<AskedBox> asked;

    bool yesNo(const QString& caption, const QString& message, int seconds, int defaultButton,
               const QString& noCaption, const QString& yesCaption) override
    {
        asked.push_back({AskedBox::YesNo, caption, message, seconds, defaultButton, noCaption, yesCaption, {}, 0});
        if (yesNoAnswers.empty())
            return defaultButton == 1;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    void message(const QString& caption, const QString& message, int seconds) override
    {
        asked.push_back({AskedBox::Message, caption, message, seconds, 0, {}, {}, {}, 0});
    }
    QString input(const QString& caption, const QString& prompt, const QString& defaultText,
                  int maxLength) override
    {
        asked.push_back({AskedBox::Input, caption, prompt, 0, 0, {}, {}, defaultText, maxLength});
        if (inputAnswers.empty())
            return QString();
        const QString answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }
    void info(const QString& message) override
    {
        asked.push_back({AskedBox::Info, {}, message, 0, 0, {}, {}, {}, 0});
    }

private:
    MessageSeam* m_previous;
};
