// The message and input dialogs: countdowns driven tick by tick, sizes,
// keyboard results, and the queue of the kept yes/no window.
#include "application.h"
#include "DialogSeam.h"
#include "InputBox.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "modal_driver.h"
#include "typing.h"
#include "YesNoDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTextLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// True while the kept yes/no window exists and is visible; an empty message matches any question,
// otherwise the label must show exactly that text, which lets nested waits tell one queued
// question from another.
bool yesNoShowing(const QString& message = QString())
{
    return YesNoDialog && YesNoDialog->isVisible()
        && (message.isEmpty() || YesNoDialog->Label1->text() == message);
}

// The fifth argument's text ends up on CancelBtn and the sixth on OKBtn, as the texts test checks;
// seconds 0 gives no countdown.
bool ask(const QString& message, int seconds = 0, int defaultButton = 1)
{
    return TYesNoDialog::ask(QStringLiteral("Question"), message, seconds, defaultButton,
                             QStringLiteral("&Non"), QStringLiteral("&Oui"));
}

// Default texts are set before each test because several checks compare window texts with text
// constants such as FRM_BTN_OK, and TearDown has the application destroy its forms after each one.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultTexts(); }
    void TearDown() override { desktop::application().destroyForms(); }
};

// Each case pairs the default button with one way of closing; Enter answers Yes here with default
// 1, while Esc, the close box and CancelBtn all answer No.
TEST_F(Dialogs, YesNoKeysButtonsAndCloseBoxGiveTheirAnswers)
{
    struct Case {
        const char* name;
        int defaultButton;
        std::function<void()> act;
        bool answer;
    };
    const std::vector<Case> cases = {
        {"Enter", 1, [] { QTest::keyClick(YesNoDialog, Qt::Key_Return); }, true},
        {"Esc", 1, [] { QTest::keyClick(YesNoDialog, Qt::Key_Escape); }, false},
        {"close box", 1, [] { YesNoDialog->close(); }, false},
        {"Yes button", 2, [] { YesNoDialog->OKBtn->click(); }, true},
        {"second button", 1, [] { YesNoDialog->CancelBtn->click(); }, false},
    };
    // The action is armed before ask because ask blocks in the window's modal loop until answered,
    // so the action must run from inside that loop.
    for (const Case& c : cases) {
        whenReady([] { return yesNoShowing(); }, c.act);
        EXPECT_EQ(ask(QStringLiteral("Sur ?"), 0, c.defaultButton), c.answer) << c.name;
    }
}

TEST_F(Dialogs, YesNoTakesItsTextsAndFocusesTheChosenButton)
{
    QWidget* focused = nullptr;
    // The checks run while the window is still shown; the focus is read there and compared after
    // ask returns, once the window is hidden.
    whenReady([] { return yesNoShowing(); }, [&] {
        EXPECT_EQ(YesNoDialog->windowTitle(), QStringLiteral("Question"));
        EXPECT_EQ(YesNoDialog->OKBtn->text(), QStringLiteral("&Oui"));
        EXPECT_EQ(YesNoDialog->CancelBtn->text(), QStringLiteral("&Non"));
        focused = YesNoDialog->focusWidget();
        YesNoDialog->reject();
    });
    // Default button 2 must put the focus on CancelBtn, the button that carries the fifth
    // argument's text.
    ask(QStringLiteral("Sur ?"), 0, 2);
    EXPECT_EQ(focused, YesNoDialog->CancelBtn);
}

// Width and height are the window's outer size, frame and title bar included;
// the buttons stand by them in the client area.
TEST_F(Dialogs, YesNoWidthFollowsTheMessageWithAMinimumOf180)
{
    for (const QString& message : {QStringLiteral("Ok ?"), QString(80, QLatin1Char('W'))}) {
        QSize size;
        int labelWidth = 0, labelHeight = 0, okLeft = 0, cancelLeft = 0, buttonTop = 0;
        whenReady([] { return yesNoShowing(); }, [&] {
            size = YesNoDialog->frameGeometry().size();
            labelWidth = YesNoDialog->Label1->width();
            labelHeight = YesNoDialog->Label1->height();
            okLeft = YesNoDialog->OKBtn->x();
            cancelLeft = YesNoDialog->CancelBtn->x();
            buttonTop = YesNoDialog->OKBtn->y();
            YesNoDialog->reject();
        });
        ask(message);
        // Worked numbers for a 180-wide window: 65 / 2 is 32 in integer division, so OK sits at 90
        // - 32 - 42 = 16 and Cancel at 90 - 32 + 42 = 100.
        EXPECT_EQ(size.width(), qMax(labelWidth + 40, 180)) << message.size();
        EXPECT_EQ(size.height(), labelHeight + 95);
        EXPECT_EQ(okLeft, size.width() / 2 - 65 / 2 - 42);
        EXPECT_EQ(cancelLeft, size.width() / 2 - 65 / 2 + 42);
        EXPECT_EQ(buttonTop, size.height() - 62);
    }
    EXPECT_GT(YesNoDialog->frameGeometry().width(), 180);
}

// Three seconds give 3 * 5 = 15 total ticks, and the window answers on the sixteenth tick.
TEST_F(Dialogs, YesNoCountdownAnswersYesAfterSecondsTimesFivePlusOneTicks)
{
    int ticksWhileOpen = 0;
    bool barShown = false;
    whenReady([] { return yesNoShowing(); }, [&] {
        barShown = YesNoDialog->ProgressBar1->isVisible();
        EXPECT_EQ(YesNoDialog->TotalTicks, 15);
        // Timer1Timer is called by hand so the countdown advances with no real time passing; the
        // cap of 100 ends the loop if the window never closes by itself.
        while (YesNoDialog->isVisible() && ticksWhileOpen < 100) {
            YesNoDialog->Timer1Timer();
            ++ticksWhileOpen;
        }
    });
    EXPECT_TRUE(ask(QStringLiteral("Continuer ?"), 3, 2));
    EXPECT_TRUE(barShown);
    EXPECT_EQ(ticksWhileOpen, 16);
    // Once the countdown has answered, the timer must be stopped.
    EXPECT_FALSE(YesNoDialog->Timer1->isActive());
}

// With zero seconds neither the bar nor the timer starts, so only the Esc key gives the answer.
TEST_F(Dialogs, YesNoWithoutCountdownHidesTheBarAndNeverAnswersByItself)
{
    bool barShown = true, timerOn = true;
    whenReady([] { return yesNoShowing(); }, [&] {
        barShown = YesNoDialog->ProgressBar1->isVisible();
        timerOn = YesNoDialog->Timer1->isActive();
        QTest::keyClick(YesNoDialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(ask(QStringLiteral("Sur ?"), 0));
    EXPECT_FALSE(barShown);
    EXPECT_FALSE(timerOn);
}

// A click on the bar stops the timer and hides the bar, but the window stays open and waits for a
// button.
TEST_F(Dialogs, ClickOnTheYesNoBarStopsTheCountdown)
{
    bool stillOpen = false;
    whenReady([] { return yesNoShowing(); }, [&] {
        QTest::mouseClick(YesNoDialog->ProgressBar1, Qt::LeftButton);
        EXPECT_FALSE(YesNoDialog->Timer1->isActive());
        EXPECT_FALSE(YesNoDialog->ProgressBar1->isVisible());
        stillOpen = YesNoDialog->isVisible();
        YesNoDialog->CancelBtn->click();
    });
    EXPECT_FALSE(ask(QStringLiteral("Sur ?"), 3));
    EXPECT_TRUE(stillOpen);
}

// The first window's handler asks a second question, which waits behind "first"; the inner handler
// sees "first" still shown, answers it with Return, then the second window shows and Esc answers
// it.
TEST_F(Dialogs, QuestionAskedWhileTheYesNoWindowIsOpenWaitsItsTurn)
{
    bool second = true;
    QString shownWhileWaiting;
    QStringList shown;
    whenReady([] { return yesNoShowing(QStringLiteral("first")); }, [&] {
        shown << YesNoDialog->Label1->text();
        // A timer of another window asks while "first" is open.
        whenReady([] { return yesNoShowing(); }, [&] {
            shownWhileWaiting = YesNoDialog->Label1->text();
            whenReady([] { return yesNoShowing(QStringLiteral("second")); }, [&] {
                shown << YesNoDialog->Label1->text();
                QTest::keyClick(YesNoDialog, Qt::Key_Escape);
            });
            // Return closes "first" only after the wait for "second" is armed, so that wait can
            // fire once the queued question shows.
            QTest::keyClick(YesNoDialog, Qt::Key_Return);
        });
        second = ask(QStringLiteral("second"));
    });
    // Both answers are checked after ask returns: "first" got Yes from Return, "second" got No
    // from Esc, and they showed in the order they were asked.
    const bool first = ask(QStringLiteral("first"));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(shownWhileWaiting, QStringLiteral("first"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
}

// The end of the run, asked for while a question waits behind an open one,
// answers both No and leaves nothing waiting.
TEST_F(Dialogs, TheEndOfTheRunAnswersAQuestionWaitingBehindAnotherNo)
{
    // Both asks run inside QApplication::exec, started from a zero-delay timer, so terminate has a
    // running event loop to end.
    std::vector<bool> answers;
    QTimer::singleShot(0, [&] {
        whenReady([] { return yesNoShowing(QStringLiteral("First")); }, [&] {
            // A condition that is already true fires the terminate call while "Second" is still
            // waiting behind "First".
            whenReady([] { return true; }, [] { desktop::application().terminate(); });
            answers.push_back(ask(QStringLiteral("Second")));
        });
        answers.push_back(ask(QStringLiteral("First")));
    });
    QApplication::exec();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

// Two questions in a row must reuse the same window object rather than create another.
TEST_F(Dialogs, YesNoWindowIsCreatedOnceAndKept)
{
    whenReady([] { return yesNoShowing(); }, [] { YesNoDialog->accept(); });
    ask(QStringLiteral("a"));
    TYesNoDialog* kept = YesNoDialog;
    whenReady([] { return yesNoShowing(); }, [] { YesNoDialog->accept(); });
    ask(QStringLiteral("b"));
    EXPECT_EQ(YesNoDialog, kept);
}

// True while the message box exists and is visible.
bool messageShowing()
{
    return MsgBoxDialog && MsgBoxDialog->isVisible();
}

// Wraps showMessage with a fixed title; seconds 0 means the box waits for OK, as the countdown
// tests show.
void message(const QString& text, int seconds)
{
    TMsgBoxDialog::showMessage(QStringLiteral("Gestion calendaire Vexora"), text, seconds);
}

// Whether any pixel inside the rectangle is darker than the background.
bool hasInk(const QImage& image, const QRect& rect)
{
    // The rectangle is clipped to the image first, so a rectangle reaching past the grab reads no
    // pixel outside it; an empty overlap gives false.
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // A gray value under 128 counts as ink against the label's light background.
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// A text larger than the screen is wrapped and cut: both windows lie wholly
// on the screen with their buttons shown.
TEST_F(Dialogs, MessagesLargerThanTheScreenOpenOnItWithTheirButtonsShown)
{
    // Lines are separated by CR alone here, so the breaking test below applies to this text too.
    QString manyLines;
    for (int i = 0; i < 500; ++i)
        manyLines += QStringLiteral("Ligne %1 \r").arg(i);
    const struct {
        const char* name;
        QString text;
    } texts[] = {
        {"100,000 characters without a blank", QString(100000, u'x')},
        // Characters drawn wider than their rounded advances add up to.
        {"a folder of 100,000 characters", QStringLiteral("USER=C:\\") + QStringLiteral("~+=").repeated(33334)},
        {"500 lines", manyLines},
        {"long words between blanks", QStringLiteral("C:\\Vexora\\ ").repeated(3000)},
    };
    // availableGeometry leaves out the areas the system reserves, so a window inside it is wholly
    // visible.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Shared by both windows: the yes/no window keeps its 180 minimum, the message box has none,
    // and the label may be at most the screen width minus the 40-pixel frame allowance.
    const auto check = [&screen](QDialog* window, QLabel* label, std::initializer_list<QPushButton*> buttons) {
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << window->frameGeometry().width();
        EXPECT_EQ(window->frameGeometry().width(), std::max(label->width() + 40, window == YesNoDialog ? 180 : 0));
        EXPECT_LE(label->width(), screen.width() - 40);
        // U+2026 is the single-character ellipsis that marks where the text was cut.
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
        // Each line as it is laid out to be drawn fits the label: none loses
        // its right edge, the last one its "…".
        for (const QString& line : label->text().split(u'\n')) {
            // Each line is laid out with no width limit, so its natural width is the width it
            // would take if the label did not wrap it.
            QTextLayout layout(line, label->font());
            layout.beginLayout();
            const QTextLine laidOut = layout.createLine();
            layout.endLayout();
            EXPECT_LE(laidOut.naturalTextWidth(), label->contentsRect().width()) << line.size() << " characters";
        }
        // The lines as the label draws them lie inside it, top to bottom, and
        // the "…" at the end of the last one leaves its ink in the label.
        const QFontMetrics metrics(label->font());
        // The bounding rectangle uses the label's own alignment and tab expansion, so it matches
        // where the label draws the text.
        const QRect text = metrics.boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextExpandTabs,
                                                label->text());
        EXPECT_GE(text.top(), label->contentsRect().top());
        EXPECT_LE(text.bottom(), label->contentsRect().bottom());
        const QString last = label->text().section(u'\n', -1);
        // The ellipsis starts where the last line's text before it ends: the text's left edge plus
        // the advance of that line without its final character.
        const int ellipsisLeft = text.left() + metrics.horizontalAdvance(last.chopped(1));
        // The ellipsis rectangle is one line high, ending on the text's last pixel row.
        const QRect ellipsis(ellipsisLeft, text.bottom() + 1 - metrics.height(),
                             metrics.horizontalAdvance(QChar(0x2026)), metrics.height());
        // grab renders the label as it is drawn; dark pixels in that rectangle show the ellipsis
        // was actually painted and not clipped away.
        EXPECT_TRUE(hasInk(label->grab().toImage(), ellipsis)) << "no \"…\" drawn in " << ellipsis.y() << ".."
                                                               << ellipsis.bottom() << " of " << label->height();
        for (QPushButton* button : buttons) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(window->rect().contains(button->geometry()));
        }
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        // The message box is checked and closed with a real mouse click, then the same text is put
        // to the yes/no window.
        whenReady(messageShowing, [&] {
            check(MsgBoxDialog, MsgBoxDialog->Label1, {MsgBoxDialog->OKBtn});
            QTest::mouseClick(MsgBoxDialog->OKBtn, Qt::LeftButton);
        });
        message(t.text, 0);
        // After OK the message call has returned and the box is hidden.
        EXPECT_FALSE(messageShowing());
        whenReady([] { return yesNoShowing(); }, [&] {
            check(YesNoDialog, YesNoDialog->Label1, {YesNoDialog->OKBtn, YesNoDialog->CancelBtn});
            QTest::mouseClick(YesNoDialog->OKBtn, Qt::LeftButton);
        });
        EXPECT_TRUE(ask(t.text));
    }
}

// Sixty seconds give 300 ticks: the bar reads 299 after the first tick and the box closes on tick
// 301; the cap of 1000 ends the loop if it never closes.
TEST_F(Dialogs, MessageCountdownClosesTheBoxAfterSecondsTimesFivePlusOneTicks)
{
    int ticks = 0;
    int barAfterOneTick = -1;
    whenReady(messageShowing, [&] {
        EXPECT_TRUE(MsgBoxDialog->windowFlags() & Qt::WindowStaysOnTopHint);
        while (MsgBoxDialog->isVisible() && ticks < 1000) {
            MsgBoxDialog->Timer1Timer();
            if (++ticks == 1)
                barAfterOneTick = MsgBoxDialog->MsgBoxProgressBar->value();
        }
    });
    message(QStringLiteral("Erreur"), 60);
    EXPECT_EQ(ticks, 301);
    EXPECT_EQ(barAfterOneTick, 299);
}

// Without a countdown the timer stays off, and the box is label width plus 40 wide and label
// height plus 104 high, with OK 70 pixels above the bottom.
TEST_F(Dialogs, MessageWithoutCountdownWaitsForOk)
{
    bool timerOn = true;
    whenReady(messageShowing, [&] {
        timerOn = MsgBoxDialog->Timer1->isActive();
        EXPECT_EQ(MsgBoxDialog->frameGeometry().width(), MsgBoxDialog->Label1->width() + 40);
        EXPECT_EQ(MsgBoxDialog->frameGeometry().height(), MsgBoxDialog->Label1->height() + 104);
        EXPECT_EQ(MsgBoxDialog->OKBtn->y(), MsgBoxDialog->frameGeometry().height() - 70);
        MsgBoxDialog->OKBtn->click();
    });
    message(QStringLiteral("Hi"), 0);
    EXPECT_FALSE(timerOn);
    EXPECT_FALSE(MsgBoxDialog->isVisible());
}

// The second call returns at once and replaces the text; its 10 seconds set TotalTicks to 50 while
// ElapsedTicks keeps the 2 ticks already counted and the timer keeps running.
TEST_F(Dialogs, MessageArrivingWhileTheBoxIsOpenReplacesTheTextAndReturns)
{
    QString textAfter;
    int elapsedAfter = -1;
    whenReady(messageShowing, [&] {
        MsgBoxDialog->Timer1Timer();
        MsgBoxDialog->Timer1Timer();
        message(QStringLiteral("second"), 10);   // returns at once
        textAfter = MsgBoxDialog->Label1->text();
        elapsedAfter = MsgBoxDialog->ElapsedTicks;
        EXPECT_EQ(MsgBoxDialog->TotalTicks, 50);
        EXPECT_TRUE(MsgBoxDialog->Timer1->isActive());
        MsgBoxDialog->OKBtn->click();
    });
    message(QStringLiteral("first"), 60);
    EXPECT_EQ(textAfter, QStringLiteral("second"));
    EXPECT_EQ(elapsedAfter, 2);
}

// A click on the bar hides it and stops the first countdown; a later two-second message keeps the
// bar hidden yet still closes after 2 * 5 + 1 = 11 ticks.
TEST_F(Dialogs, BarHiddenByAClickStaysHiddenInLaterMessagesWhoseCountdownStillRuns)
{
    whenReady(messageShowing, [] {
        QTest::mouseClick(MsgBoxDialog->MsgBoxProgressBar, Qt::LeftButton);
        EXPECT_FALSE(MsgBoxDialog->Timer1->isActive());
        MsgBoxDialog->OKBtn->click();
    });
    message(QStringLiteral("first"), 60);
    bool barShown = true;
    int ticks = 0;
    whenReady(messageShowing, [&] {
        barShown = MsgBoxDialog->MsgBoxProgressBar->isVisible();
        while (MsgBoxDialog->isVisible() && ticks < 100) {
            MsgBoxDialog->Timer1Timer();
            ++ticks;
        }
    });
    message(QStringLiteral("second"), 2);
    EXPECT_FALSE(barShown);
    EXPECT_EQ(ticks, 11);
}

// However a countdown box closes, its timer stops with it, so the next box
// (one without countdown too) stays until OK.
TEST_F(Dialogs, AClosedBoxLeavesNoCountdownRunning)
{
    // Two ways of closing a 60-second box, OK and the close box; after either, the timer must be
    // off, so a following box without countdown finds no timer running.
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"OK", [] { QTest::mouseClick(MsgBoxDialog->OKBtn, Qt::LeftButton); }},
        {"close box", [] { MsgBoxDialog->close(); }},
    };
    for (const Case& c : cases) {
        whenReady(messageShowing, c.close);
        message(QStringLiteral("counting"), 60);
        EXPECT_FALSE(MsgBoxDialog->isVisible()) << c.name;
        EXPECT_FALSE(MsgBoxDialog->Timer1->isActive()) << c.name;
        bool timerOn = true;
        whenReady(messageShowing, [&] {
            timerOn = MsgBoxDialog->Timer1->isActive();
            QTest::mouseClick(MsgBoxDialog->OKBtn, Qt::LeftButton);
        });
        message(QStringLiteral("waits for OK"), 0);
        EXPECT_FALSE(timerOn) << c.name;
    }
}

// A message without countdown that arrives while the box is open shows its
// text and waits for OK, whatever countdown the box had.
TEST_F(Dialogs, AMessageWithoutCountdownArrivingWhileOpenWaitsForOk)
{
    // Runs once with a first box that has no countdown and once with a 60-second one; in both, a
    // zero-second message arriving while the box is open turns the timer off, keeps the box shown
    // and replaces its text.
    for (int firstSeconds : {0, 60}) {
        bool timerOn = true;
        bool stillShown = false;
        QString shownText;
        whenReady(messageShowing, [&] {
            message(QStringLiteral("second"), 0);   // returns at once
            timerOn = MsgBoxDialog->Timer1->isActive();
            stillShown = MsgBoxDialog->isVisible();
            shownText = MsgBoxDialog->Label1->text();
            QTest::mouseClick(MsgBoxDialog->OKBtn, Qt::LeftButton);
        });
        message(QStringLiteral("first"), firstSeconds);
        EXPECT_FALSE(timerOn) << firstSeconds;
        EXPECT_TRUE(stillShown) << firstSeconds;
        EXPECT_EQ(shownText, QStringLiteral("second")) << firstSeconds;
    }
}

// CR and CR LF in a message break its line in every box; the text handed in is not changed.
TEST_F(Dialogs, CarriageReturnsBreakTheLinesOfEveryBox)
{
    // The input mixes a bare CR and a CR LF; every box must show both as LF, so the label holds
    // three lines and is at least three font lines high.
    const QString lines = QStringLiteral("first line\rsecond line\r\nthird line");
    const QString shown = QStringLiteral("first line\nsecond line\nthird line");
    QString messageText;
    int messageHeight = 0;
    whenReady(messageShowing, [&] {
        messageText = MsgBoxDialog->Label1->text();
        messageHeight = MsgBoxDialog->Label1->height();
        QTest::mouseClick(MsgBoxDialog->OKBtn, Qt::LeftButton);
    });
    message(lines, 0);
    EXPECT_EQ(messageText, shown);
    EXPECT_GE(messageHeight, 3 * MsgBoxDialog->Label1->fontMetrics().height());

    QString questionText;
    whenReady([] { return yesNoShowing(); }, [&] {
        questionText = YesNoDialog->Label1->text();
        YesNoDialog->accept();
    });
    ask(lines);
    EXPECT_EQ(questionText, shown);

    DialogSeam seam;
    // installMessageSeam returns the seam it replaces, which is put back at the end so later tests
    // use the same seam as before.
    MessageSeam* previous = installMessageSeam(&seam);
    QString infoText;
    // The info box is found as the active modal QMessageBox, because the seam shows it as one.
    whenReady([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        infoText = box->text();
        box->accept();
    });
    seam.info(lines);
    installMessageSeam(previous);
    EXPECT_EQ(infoText, shown);
}

// True while the input form exists and is visible.
bool inputShowing()
{
    return InputForm && InputForm->isVisible();
}

// Wraps TInputForm::ask with a fixed title and prompt; maxLength 0 sets no limit, as the
// 300-character case shows.
QString input(const QString& defaultText, int maxLength = 0)
{
    return TInputForm::ask(QStringLiteral("Nouveau"), QStringLiteral("Nom :"), defaultText, maxLength);
}

// Only OK and Enter give the edited text back; Cancel, Esc and the close box give an empty string,
// the same result as OK on an emptied edit.
TEST_F(Dialogs, InputGivesTheEditedLineOnlyWhenClosedWithOk)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        QString result;
    };
    const std::vector<Case> cases = {
        {"OK", [] { InputForm->Button1->click(); }, QStringLiteral("pompe")},
        {"Enter", [] { QTest::keyClick(InputForm->InputEdit, Qt::Key_Return); }, QStringLiteral("pompe")},
        {"typed over the selection", [] {
             QTest::keyClicks(InputForm->InputEdit, QStringLiteral("vanne"));
             InputForm->Button1->click();
         }, QStringLiteral("vanne")},
        {"Cancel", [] { InputForm->Button2->click(); }, QString()},
        {"Esc", [] { QTest::keyClick(InputForm, Qt::Key_Escape); }, QString()},
        {"close box", [] { InputForm->close(); }, QString()},
        {"typed characters Windows-1252 lacks", [] {
             typeText(InputForm->InputEdit, QString::fromUtf8("Ω€\u0096é😀?"));
             InputForm->Button1->click();
         }, QString::fromUtf8("€é?")},
        {"OK on an emptied edit", [] {
             InputForm->InputEdit->clear();
             InputForm->Button1->click();
         }, QString()},
    };
    for (const Case& c : cases) {
        whenReady(inputShowing, [&] {
            // FormActivate is called by hand so the default text gets selected, as the form's
            // activation does, before each action runs.
            InputForm->FormActivate();
            c.act();
        });
        EXPECT_EQ(input(QStringLiteral("pompe")), c.result) << c.name;
    }
}

// "ab" with a limit of 4 lets only "12" of the five typed keys in, giving "ab12".
TEST_F(Dialogs, InputSelectsTheDefaultTextAndLimitsItsLength)
{
    QString selected;
    QString typed;
    whenReady(inputShowing, [&] {
        InputForm->FormActivate();
        selected = InputForm->InputEdit->selectedText();
        InputForm->InputEdit->end(false);
        QTest::keyClicks(InputForm->InputEdit, QStringLiteral("12345"));
        typed = InputForm->InputEdit->text();
        InputForm->Button1->click();
    });
    EXPECT_EQ(input(QStringLiteral("ab"), 4), QStringLiteral("ab12"));
    EXPECT_EQ(selected, QStringLiteral("ab"));
    EXPECT_EQ(typed, QStringLiteral("ab12"));
    EXPECT_EQ(InputForm->Button1->text(), FRM_BTN_OK);
    EXPECT_EQ(InputForm->Button2->text(), FRM_BTN_CANCEL);

    whenReady(inputShowing, [] {
        QTest::keyClicks(InputForm->InputEdit, QString(300, QLatin1Char('x')));
        InputForm->Button1->click();
    });
    // A limit of 0 lets all 300 typed characters in.
    EXPECT_EQ(input(QString(), 0).size(), 300);
}

// The maximum length limits typing only: a longer default comes back whole,
// and typing cannot make it longer.
TEST_F(Dialogs, InputKeepsALongerDefaultWholeAndRefusesTypingPastTheLimit)
{
    const QString title = QStringLiteral("Programme de remplissage des cuves du nord");   // 42 characters
    QString afterTyping;
    whenReady(inputShowing, [&] {
        InputForm->FormActivate();
        InputForm->InputEdit->end(false);
        QTest::keyClicks(InputForm->InputEdit, QStringLiteral("xy"));
        afterTyping = InputForm->InputEdit->text();
        QTest::keyClick(InputForm->InputEdit, Qt::Key_Return);
    });
    EXPECT_EQ(input(title, 32), title);
    EXPECT_EQ(afterTyping, title);
}

// With the real seam installed, the three Show functions open the real windows; the input call
// with an untouched edit returns its default text.
TEST_F(Dialogs, SeamRoutesToTheRealDialogs)
{
    DialogSeam seam;
    MessageSeam* previous = installMessageSeam(&seam);
    whenReady([] { return yesNoShowing(QStringLiteral("Sur ?")); }, [] { YesNoDialog->accept(); });
    EXPECT_TRUE(ShowYesNoDialog(QStringLiteral("t"), QStringLiteral("Sur ?"), 0, 1, QStringLiteral("n"), QStringLiteral("y")));
    whenReady(inputShowing, [] { InputForm->Button1->click(); });
    EXPECT_EQ(ShowInputDialog(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("d"), 0), QStringLiteral("d"));
    whenReady(messageShowing, [] { MsgBoxDialog->OKBtn->click(); });
    ShowMessageDialog(QStringLiteral("t"), QStringLiteral("m"), 0);
    installMessageSeam(previous);
}

// The application's default error display (a printer error, an I/O error) is
// the platform's error box: its text, one OK button, and nothing below the
// button but the box's margin (no countdown bar, no empty strip).
TEST_F(Dialogs, TheApplicationsErrorDisplayEndsWithItsButton)
{
    // Another seam may be installed by the fixture, so this one is put in and the previous one
    // restored at the end.
    DialogSeam seam;
    MessageSeam* previous = installMessageSeam(&seam);
    const auto errorBox = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
    bool shown = false;
    // The wait also fires if the countdown message box shows instead, so that case is recorded as
    // a failure and closed rather than left open with nothing to answer it.
    whenReady([&] { return (errorBox() && errorBox()->isVisible()) || messageShowing(); }, [&] {
        if (messageShowing()) {
            ADD_FAILURE() << "shown in the message box with its bar";
            MsgBoxDialog->OKBtn->click();
            return;
        }
        QMessageBox* box = errorBox();
        shown = true;
        EXPECT_EQ(box->text(), QStringLiteral("Printer error: the document could not be printed."));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        ASSERT_EQ(box->buttons().size(), 1);
        QAbstractButton* ok = box->buttons()[0];
        int lowest = 0;
        // Finds the lowest bottom edge, in box coordinates, of every visible child other than the
        // OK button and the widgets that contain it or that it contains.
        for (QWidget* child : box->findChildren<QWidget*>()) {
            if (child->isVisible() && child != ok && !child->isAncestorOf(ok) && !ok->isAncestorOf(child))
                lowest = std::max(lowest, child->mapTo(box, QPoint(0, child->height())).y());
        }
        // The space left between the OK button's bottom edge and the box's bottom edge.
        const int below = box->height() - ok->mapTo(box, QPoint(0, ok->height())).y();
        EXPECT_LE(lowest, ok->mapTo(box, QPoint(0, 0)).y());
        // The 2-pixel allowance leaves room for rounding in the style's layout.
        EXPECT_LE(below, box->style()->pixelMetric(QStyle::PM_LayoutBottomMargin) + 2) << below;
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowApplicationError(QStringLiteral("Printer error: the document could not be printed."));
    EXPECT_TRUE(shown);
    installMessageSeam(previous);
}

} // namespace
